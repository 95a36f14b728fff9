/*
 * Feeds user preset files of crafted text through the preset manager and expects every malformed,
 * oversized, over-nested or non-UTF-8 one, and any document type declaration, to change nothing. A
 * fixture scrambles the state, writes the file and loads it, so "changed" means a load took place.
 * Ordinary variations such as a BOM, single quotes, comments and numeric references must still
 * load. Pipes and a link to a device must neither block nor load, and the byte reader is checked
 * on its own.
 */
#include "PresetTestSupport.h"

#include "processor/PresetFileReader.h"

#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace preset_tests;

namespace
{
// The same declaration a saved preset file would begin with, CRLF included.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";

// The string is reserved up front because callers repeat tags up to 200000 times; zero repetitions
// give an empty string.
std::string repeat (const std::string& s, int times)
{
    std::string out;
    out.reserve (s.size() * (size_t) times);
    for (int i = 0; i < times; ++i)
        out += s;
    return out;
}

class HostilePresetFile : public PresetTest
{
protected:
    /** Loads the text as a user preset file and reports whether anything changed. */
    bool loads (const std::string& content)
    {
        writePresetFile ("Probe.preset", content);
        // Scrambling after the write and before the load means any field the load sets will differ
        // from the snapshot.
        scramble();
        const auto before = block();
        presets().loadPreset ("100:Probe");
        // True when any field differs, so an accepted file that happened to match the scrambled
        // state would read as refused.
        return ! (block() == before);
    }
};
} // namespace

TEST_F (HostilePresetFile, DocumentTypeDeclarationsAreRefused)
{
    // Without the check the framework's parser, reading from a file, would open this one
    // and expand the entity into the preset's name.
    auto secret = track (testHome.getChildFile ("secret.dtd"));
    ASSERT_TRUE (secret.replaceWithText ("<!ENTITY leak \"SECRET\">"));

    // Points the document type at a real file holding an entity, which the reader must not follow.
    const std::string external = declaration + "<!DOCTYPE Parameters SYSTEM \"" + secret.getFullPathName().toStdString()
                                 + "\">\r\n<Parameters name=\"&leak;\" bucket=\"5\"/>\r\n";
    EXPECT_FALSE (loads (external));
    EXPECT_NE (presets().currentPresetName, "SECRET");

    // Two entities defined through each other.
    const std::string recursive = "<!DOCTYPE Parameters [<!ENTITY a \"&b;\"><!ENTITY b \"&a;\">]>"
                                  "<Parameters name=\"&a;\" bucket=\"5\"/>";
    EXPECT_FALSE (loads (recursive));

    // Even an empty declaration is refused, so rejection rests on the declaration itself, not on
    // what it contains.
    const std::string harmlessLooking = "<!DOCTYPE Parameters><Parameters name=\"x\" bucket=\"5\"/>";
    EXPECT_FALSE (loads (harmlessLooking));
}

TEST_F (HostilePresetFile, ReferencesOtherThanTheStandardOnesAreRefused)
{
    // Unknown entity, missing semicolon, NUL, a surrogate, code points just past U+10FFFF in both
    // bases, empty and non-digit numbers, and a number too long to fit.
    const char* refused[] = {
        "&leak;", "&amp", "&#0;", "&#xD800;", "&#1114112;", "&#x110000;", "&#;", "&#x;", "&#12a;",
        "&#1234567890123;",
    };

    for (auto* reference : refused)
        EXPECT_FALSE (loads ("<Parameters name=\"" + std::string (reference) + "\" bucket=\"5\"/>")) << reference;

    // Cut off inside a reference: the parser would read on past the end of the text.
    EXPECT_FALSE (loads ("<Parameters bucket=\"5\" name=\"&#x"));
    EXPECT_FALSE (loads ("<Parameters bucket=\"5\">&#"));
}

TEST_F (HostilePresetFile, DepthSizeAndCountLimits)
{
    const std::string attributes = " name=\"deep\" bucket=\"5\"";

    // The counts here and below only show that these inputs lie beyond the limits, not where the
    // limits are.
    EXPECT_FALSE (loads ("<Parameters" + attributes + ">" + repeat ("<a>", 200000))) << "elements 200000 deep";
    EXPECT_FALSE (loads ("<Parameters" + attributes + ">" + repeat ("<a>", 100000) + repeat ("</a>", 100000)
                         + "</Parameters>")) << "closed elements 100000 deep";

    // A well-formed file made too big by nothing but a comment, so only the size check can refuse
    // it.
    EXPECT_FALSE (loads ("<Parameters" + attributes + "/><!--" + std::string (1024 * 1024, 'x') + "-->"))
        << "a valid file past 1 MiB";

    std::string many = "<Parameters" + attributes;
    for (int i = 0; i < 5000; ++i)
        many += " k" + std::to_string (i) + "=\"1\"";
    EXPECT_FALSE (loads (many + "/>")) << "5000 attributes";

    EXPECT_FALSE (loads ("<Parameters" + attributes + ">" + repeat ("<a/>", 2000) + "</Parameters>")) << "2000 elements";
}

TEST_F (HostilePresetFile, BytesThatAreNotCleanUtf8AreRefused)
{
    // A lone 0xFF byte, a lead byte with no continuation, an overlong slash, an embedded NUL and a
    // UTF-16 byte order mark.
    EXPECT_FALSE (loads ("<Parameters name=\"\xff\" bucket=\"5\"/>"));
    EXPECT_FALSE (loads ("<Parameters name=\"\xc3\" bucket=\"5\"/>"));
    EXPECT_FALSE (loads ("<Parameters name=\"\xc0\xaf\" bucket=\"5\"/>"));   // overlong '/'
    // The explicit length keeps the NUL and everything after it in the string.
    EXPECT_FALSE (loads (std::string ("<Parameters name=\"a\0b\" bucket=\"5\"/>", 35)));
    EXPECT_FALSE (loads (std::string ("\xff\xfe<\0P\0/\0>\0", 10)));              // UTF-16
}

TEST_F (HostilePresetFile, DocumentsThatAreNotWellFormedAreRefused)
{
    // The framework's parser accepts several of these and returns what it read so far.
    const char* refused[] = {
        "<Parameters name=\"x\" bucket=5/>",
        "<Parameters name=\"x\" bucket=\"5\"",
        "<Parameters name=\"x\" bucket=\"5",
        "<Parameters name=\"x\" bucket=\"5\"></",
        "<Parameters name=\"x\" bucket=\"5\"><!-- open",
        "<Parameters name=\"x\" bucket=\"5\" <!-- c -->",
        "< <!--Parameters",
        "<Parameters name=\"x\" bucket=\"5\"><![CDATA[x]]></Parameters>",
        "<Parameters name=\"x\" bucket=\"5\"><a></Parameters>",
        "<Parameters name=\"x\" bucket=\"5\"><?pi?>text</Parameters>",   // the parser never returns
        "text only",
        "<?xml version=\"1.0\"",
        "<!-- only a comment -->",
    };

    for (auto* text : refused)
        EXPECT_FALSE (loads (text)) << text;
}

TEST_F (HostilePresetFile, OrdinaryVariationsStillLoad)
{
    // Each pair is a file and the name it must load as: a BOM, a comment and processing
    // instruction before the root, single quotes, the standard entities (uppercase AMP too),
    // decimal and hex references, ignored children and text, duplicate attributes keeping the
    // first, trailing text after the root, and raw UTF-8.
    const std::pair<std::string, const char*> accepted[] = {
        { declaration + "<Parameters name=\"plain\" bucket=\"5\"/>\r\n", "plain" },
        { "\xef\xbb\xbf<Parameters name=\"bom\" bucket=\"5\"/>", "bom" },
        { "<!-- c --><?pi x?>\n<Parameters\n  name='single'\tbucket = \"5\" />", "single" },
        { "<Parameters name=\"&amp;&lt;&gt;&quot;&apos;&AMP;\" bucket=\"5\"/>", "&<>\"'&" },
        { "<Parameters name=\"Cl&#225;sico &#xE1;&#X1F600;\" bucket=\"5\"/>", "Cl\xc3\xa1sico \xc3\xa1\xf0\x9f\x98\x80" },
        { "<Parameters name=\"children\" bucket=\"5\"><a x=\"1\"><b/></a> text &amp; <!-- c --></Parameters>",
          "children" },
        { "<Parameters name=\"first\" bucket=\"5\" name=\"second\"/>", "first" },
        { "<Parameters name=\"tail\" bucket=\"5\"/> whatever follows <", "tail" },
        { "<Parameters name=\"caf\xc3\xa9\" bucket=\"5\"/>", "caf\xc3\xa9" },
    };

    for (const auto& [text, name] : accepted)
    {
        EXPECT_TRUE (loads (text)) << text;
        EXPECT_EQ (presets().currentPresetName, juce::String::fromUTF8 (name)) << text;
        // Checks that the bucket attribute from every variation was applied as well.
        EXPECT_EQ (processor().numBuckets.load(), 5) << text;
    }
}

TEST_F (HostilePresetFile, PipesAndDevicesAreNotRead)
{
    const auto pipe = track (PresetManager::presetsDirectory.getChildFile ("Pipe.preset"));
    // A named pipe with no writer; opening it for reading would block.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);

    scramble();
    const auto before = block();
    auto load = std::async (std::launch::async, [&] { presets().loadPreset ("100:Pipe"); });

    // If the load has not returned in 20 seconds, it is treated as blocked.
    const bool returned = load.wait_for (std::chrono::seconds (20)) == std::future_status::ready;
    if (! returned)
    {
        // Release the reader blocked in open() so the test can end.
        const int fd = ::open (pipe.getFullPathName().toRawUTF8(), O_WRONLY);
        ::close (fd);
    }
    // Waits for the task in both cases before the state is compared below.
    load.wait();

    EXPECT_TRUE (returned) << "loading a pipe blocked";
    EXPECT_EQ (block(), before);

    // A link to an endless device; reading it whole would never finish.
    const auto device = track (PresetManager::presetsDirectory.getChildFile ("Zero.preset"));
    ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (device, true));
    presets().loadPreset ("100:Zero");
    EXPECT_EQ (block(), before);
}

TEST_F (HostilePresetFile, ReaderWorksOnBytesAlone)
{
    const std::string text = "<Parameters name=\"mem\" bucket=\"7\"/>";
    const auto tree = PresetFileReader::readBytes (text.data(), text.size());
    ASSERT_TRUE (tree.isValid());
    EXPECT_TRUE (tree.hasType ("Parameters"));
    EXPECT_EQ (tree["name"].toString(), "mem");
    // The reader makes no numeric conversion; typing attributes is left to the loader.
    EXPECT_TRUE (tree["bucket"].isString());   // attributes stay text

    // Null data and zero length both give an invalid tree.
    EXPECT_FALSE (PresetFileReader::readBytes (nullptr, 0).isValid());
    EXPECT_FALSE (PresetFileReader::readBytes (text.data(), 0).isValid());
}
