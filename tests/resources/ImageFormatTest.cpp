/*
 * Checks that each embedded picture is a well-formed PNG or baseline JPEG of the expected size and
 * pixel format by walking the container structure itself. readPng follows chunks from the
 * signature to IEND, verifying each CRC along the way. readJpeg follows marker segments from SOI
 * to the first scan. Each reader fills a summary whose error string is empty on success. The test
 * looks up each resource by name and compares the summary fields against a fixed table.
 */
#include <gtest/gtest.h>

#include "EmbeddedResources.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <cstdint>
#include <string>

// The pictures' kinds are read straight from their bytes here, not through an
// image decoder: a decoder accepts far more than the readers are promised.
namespace
{
using resource_tests::bytesOf;

uint32_t bigEndian32 (const unsigned char* p)
{
    // Each byte is widened before shifting, so p[0] << 24 cannot overflow a signed int.
    return ((uint32_t) p[0] << 24) | ((uint32_t) p[1] << 16) | ((uint32_t) p[2] << 8) | (uint32_t) p[3];
}

uint32_t bigEndian16 (const unsigned char* p)
{
    return ((uint32_t) p[0] << 8) | (uint32_t) p[1];
}

uint32_t crc32 (const unsigned char* data, size_t length)
{
    // The lookup table is built once, on the first call, and reused by every later call; this is
    // the usual table-driven CRC-32 that PNG chunks carry.
    static const auto table = []
    {
        std::array<uint32_t, 256> t {};
        for (uint32_t n = 0; n < 256; ++n)
        {
            auto c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();

    uint32_t c = 0xffffffffu;
    for (size_t i = 0; i < length; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

struct PngSummary
{
    std::string error; // empty when the chunk structure is sound
    uint32_t width = 0, height = 0;
    // Defaults of -1 keep an unread field from passing a check that expects 0.
    int bitDepth = -1, colourType = -1, compression = -1, filter = -1, interlace = -1;
    int dataChunks = 0;
};

/** Walks the chunks: signature, IHDR first, every CRC right, IDAT present, IEND last at the very end. */
PngSummary readPng (const unsigned char* p, size_t size)
{
    PngSummary png;
    static const unsigned char signature[] = { 137, 80, 78, 71, 13, 10, 26, 10 };
    if (size < 8 || std::memcmp (p, signature, 8) != 0)
        return { "no PNG signature" };

    size_t pos = 8;
    bool first = true;
    // A chunk is 4 length bytes, 4 type bytes, the body and a 4-byte CRC, so 12 + length bytes; an
    // IHDR at pos 8 moves pos to 8 + 12 + 13 = 33.
    while (pos + 12 <= size)
    {
        const auto length = bigEndian32 (p + pos);
        const auto type = std::string (reinterpret_cast<const char*> (p + pos + 4), 4);
        // Since pos + 12 <= size already holds, this subtraction cannot wrap, and unlike pos + 12
        // + length it cannot overflow for a huge length.
        if (length > size - pos - 12)
            return { "chunk " + type + " runs past the end" };

        const auto* body = p + pos + 8;
        // The CRC covers the type and the body, which is length + 4 bytes starting at the type.
        if (crc32 (p + pos + 4, length + 4) != bigEndian32 (body + length))
            return { "bad CRC in chunk " + type };

        // This one test rejects both a first chunk that is not IHDR and any IHDR after the first
        // chunk.
        if (first != (type == "IHDR"))
            return { "IHDR is not the first chunk" };

        if (type == "IHDR")
        {
            if (length != 13)
                return { "IHDR of wrong length" };
            png.width = bigEndian32 (body);
            png.height = bigEndian32 (body + 4);
            png.bitDepth = body[8];
            png.colourType = body[9];
            png.compression = body[10];
            png.filter = body[11];
            png.interlace = body[12];
        }

        png.dataChunks += type == "IDAT" ? 1 : 0;
        first = false;
        pos += 12 + length;

        if (type == "IEND")
        {
            // Trailing bytes after IEND, or an IEND with a body, count as errors; IDAT chunks are
            // counted but not required to be consecutive.
            if (length != 0 || pos != size)
                png.error = "IEND is not an empty chunk at the very end";
            else if (png.dataChunks == 0)
                png.error = "no IDAT chunk";
            return png;
        }
    }
    // Reached only when the bytes run out before an IEND chunk.
    return { "no IEND chunk" };
}

struct JpegSummary
{
    std::string error;
    int frameHeaders = 0;
    int frameMarker = -1; // 0xc0 for baseline
    int precision = -1;
    uint32_t width = 0, height = 0;
    int components = -1;
};

/** Walks the marker segments from SOI to the first scan, then checks the file ends with EOI. */
JpegSummary readJpeg (const unsigned char* p, size_t size)
{
    JpegSummary jpeg;
    if (size < 4 || p[0] != 0xff || p[1] != 0xd8)
        return { "no SOI" };
    // EOI is checked up front because the walk stops at the scan and never reads the entropy-coded
    // data.
    if (p[size - 2] != 0xff || p[size - 1] != 0xd9)
        return { "no EOI at the end" };

    size_t pos = 2;
    while (pos + 4 <= size)
    {
        if (p[pos] != 0xff)
            return { "marker expected" };
        while (pos < size && p[pos] == 0xff) // fill bytes
            ++pos;
        // Several 0xff fill bytes collapse into one marker prefix, and the byte after them is the
        // marker.
        const int marker = p[pos++];
        // These markers have no length field, so the walk moves straight to the next marker.
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;

        // The length counts its own two bytes, so the body starts at pos + 2 and the next marker
        // sits at pos + length.
        const auto length = bigEndian16 (p + pos);
        if (length < 2 || pos + length > size)
            return { "segment runs past the end" };

        const auto* body = p + pos + 2;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame)
        {
            ++jpeg.frameHeaders;
            jpeg.frameMarker = marker;
            jpeg.precision = body[0];
            jpeg.height = bigEndian16 (body + 1);
            jpeg.width = bigEndian16 (body + 3);
            jpeg.components = body[5];
            // A frame header holds 8 fixed bytes plus 3 per component, so a three-component frame
            // must have length 17.
            if (length != 8u + 3u * (uint32_t) body[5])
                return { "frame header of wrong length" };
        }

        if (marker == 0xda) // start of scan: the entropy-coded data follows
            return jpeg;

        pos += length;
    }
    return { "no scan" };
}

struct PictureKind
{
    resource_tests::Resource resource;
    bool jpeg;
    uint32_t width, height;
    int interlace; // PNG only: 0 none, 1 Adam7
};

const resource_tests::Resource& resourceNamed (const char* name)
{
    // The resource list is copied once into a static, so returned references stay valid for the
    // whole run; an unknown name throws with that name.
    static const auto resources = resource_tests::allResources();
    for (const auto& r : resources)
        if (std::strcmp (r.name, name) == 0)
            return r;
    throw std::runtime_error (name);
}
} // namespace

TEST (ImageFormats, EachPictureHasItsKindSizeAndPixelFormat)
{
    const PictureKind pictures[] = {
        { resourceNamed ("Full_Plugin_Cropped_2_jpg"), true, 2827, 1801, -1 },
        { resourceNamed ("rainbow_png"), false, 497, 476, 1 },
        { resourceNamed ("Sidebar_Slider_png"), false, 223, 82, 0 },
        { resourceNamed ("SavePreset_jpeg"), true, 225, 225, -1 },
        { resourceNamed ("next_png"), false, 28, 35, 0 },
        { resourceNamed ("prev_png"), false, 27, 35, 0 },
        { resourceNamed ("Quarvel_Help_Menu_png"), false, 1240, 920, 0 },
        { resourceNamed ("Maximize_arrow_png"), false, 72, 148, 0 },
        { resourceNamed ("Minimize_arrow_png"), false, 72, 148, 0 },
    };

    for (const auto& picture : pictures)
    {
        // Failures are labelled with the resource's file name.
        SCOPED_TRACE (picture.resource.fileName);
        const auto* p = bytesOf (picture.resource.data);
        const auto size = (size_t) picture.resource.size;

        if (picture.jpeg)
        {
            const auto jpeg = readJpeg (p, size);
            // ASSERT leaves the whole test at the first picture whose structure is broken, so the
            // field checks never read an unfilled summary.
            ASSERT_EQ (jpeg.error, "");
            EXPECT_EQ (jpeg.frameHeaders, 1);
            EXPECT_EQ (jpeg.frameMarker, 0xc0) << "not a baseline frame";
            EXPECT_EQ (jpeg.precision, 8);
            EXPECT_EQ (jpeg.width, picture.width);
            EXPECT_EQ (jpeg.height, picture.height);
            EXPECT_EQ (jpeg.components, 3);
        }
        else
        {
            const auto png = readPng (p, size);
            ASSERT_EQ (png.error, "");
            EXPECT_EQ (png.width, picture.width);
            EXPECT_EQ (png.height, picture.height);
            EXPECT_EQ (png.bitDepth, 8);
            // Every PNG must be 8-bit RGBA; only the interlace flag varies between pictures.
            EXPECT_EQ (png.colourType, 6) << "not RGBA";
            EXPECT_EQ (png.compression, 0);
            EXPECT_EQ (png.filter, 0);
            EXPECT_EQ (png.interlace, picture.interlace);
        }
    }
}
