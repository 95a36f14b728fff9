#pragma once

#include <BinaryData.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace resource_tests
{
/** One embedded file as the program sees it. */
struct Resource
{
    const char* name;     // the resource name, the file name with its dot turned into "_"
    const char* fileName; // the file in resources/
    const char* data;
    int size;
};

/** The twelve resources, in the order of the builder's two name tables. */
inline std::vector<Resource> allResources()
{
    return {
        { "Full_Plugin_Cropped_2_jpg", "Full_Plugin_Cropped_2.jpg", BinaryData::Full_Plugin_Cropped_2_jpg,
          BinaryData::Full_Plugin_Cropped_2_jpgSize },
        { "rainbow_png", "rainbow.png", BinaryData::rainbow_png, BinaryData::rainbow_pngSize },
        { "Sidebar_Slider_png", "Sidebar_Slider.png", BinaryData::Sidebar_Slider_png, BinaryData::Sidebar_Slider_pngSize },
        { "SavePreset_jpeg", "SavePreset.jpeg", BinaryData::SavePreset_jpeg, BinaryData::SavePreset_jpegSize },
        { "next_png", "next.png", BinaryData::next_png, BinaryData::next_pngSize },
        { "prev_png", "prev.png", BinaryData::prev_png, BinaryData::prev_pngSize },
        { "Quarvel_Help_Menu_png", "Quarvel_Help_Menu.png", BinaryData::Quarvel_Help_Menu_png,
          BinaryData::Quarvel_Help_Menu_pngSize },
        { "Maximize_arrow_png", "Maximize_arrow.png", BinaryData::Maximize_arrow_png, BinaryData::Maximize_arrow_pngSize },
        { "Minimize_arrow_png", "Minimize_arrow.png", BinaryData::Minimize_arrow_png, BinaryData::Minimize_arrow_pngSize },
        { "FactoryPresets_xml", "FactoryPresets.xml", BinaryData::FactoryPresets_xml, BinaryData::FactoryPresets_xmlSize },
        { "Shader_frag", "Shader.frag", BinaryData::Shader_frag, BinaryData::Shader_fragSize },
        { "Shader_vert", "Shader.vert", BinaryData::Shader_vert, BinaryData::Shader_vertSize },
    };
}

inline const unsigned char* bytesOf (const char* data)
{
    return reinterpret_cast<const unsigned char*> (data);
}

/** The embedded text of a text resource, exactly its counted bytes. */
inline std::string textOf (const char* data, int size)
{
    return std::string (data, (size_t) size);
}
} // namespace resource_tests
