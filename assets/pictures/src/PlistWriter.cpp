/*
 * Builds the property list that describes one atlas page and returns it as text, leaving the
 * saving to the caller. Frames come first, in the order given, followed by the metadata with the
 * page size and the image's file name. Names pass through the escaping step before they enter the
 * XML, while the numbers go in directly. No state is kept between calls.
 */
#include "PlistWriter.h"

#include <sstream>

std::string PlistWriter::escape(const std::string& text) {
    std::string out;
    // A single pass over the input means that the ampersand of an inserted entity is not escaped
    // again: "<" gives "&lt;", not "&amp;lt;". Bytes of multi-byte UTF-8 characters match no case
    // and pass through unchanged, in line with the encoding declared in the header.
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string PlistWriter::write(const std::vector<PlistFrame>& frames,
                               const std::string& textureFileName, int pageWidth, int pageHeight) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        << "<plist version=\"1.0\">\n"
        << "    <dict>\n"
        << "        <key>frames</key>\n"
        << "        <dict>\n";
    // Each name becomes a dictionary key and repeats are not checked here, so names must be unique
    // within a page. With no frames the dictionary is simply empty.
    for (const PlistFrame& f : frames) {
        const std::string size =
            "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        // A source width of 0 means the frame has no separate source size, so its own size is
        // written. A 40 by 30 frame then gets "{40,30}" in both places; with a source of 64 by 64,
        // the source entry is "{64,64}".
        const std::string source = f.sourceWidth > 0 ? "{" + std::to_string(f.sourceWidth) + "," +
                                                           std::to_string(f.sourceHeight) + "}"
                                                     : size;
        const std::string offset =
            "{" + std::to_string(f.offsetX) + "," + std::to_string(f.offsetY) + "}";
        // Frames are marked as not rotated, so they must lie upright on the page. One at (10, 20)
        // measuring 40 by 30 gets the rectangle "{{10,20},{40,30}}".
        out << "            <key>" << escape(f.name) << "</key>\n"
            << "            <dict>\n"
            << "                <key>aliases</key>\n"
            << "                <array/>\n"
            << "                <key>spriteOffset</key>\n"
            << "                <string>" << offset << "</string>\n"
            << "                <key>spriteSize</key>\n"
            << "                <string>" << size << "</string>\n"
            << "                <key>spriteSourceSize</key>\n"
            << "                <string>" << source << "</string>\n"
            << "                <key>textureRect</key>\n"
            << "                <string>{{" << f.x << "," << f.y << "}," << size << "}</string>\n"
            << "                <key>textureRotated</key>\n"
            << "                <false/>\n"
            << "            </dict>\n";
    }
    // Escaped once and used for both texture name entries, which therefore always agree.
    const std::string file = escape(textureFileName);
    out << "        </dict>\n"
        << "        <key>metadata</key>\n"
        << "        <dict>\n"
        << "            <key>format</key>\n"
        << "            <integer>3</integer>\n"
        << "            <key>pixelFormat</key>\n"
        << "            <string>RGBA8888</string>\n"
        << "            <key>premultiplyAlpha</key>\n"
        << "            <false/>\n"
        << "            <key>realTextureFileName</key>\n"
        << "            <string>" << file << "</string>\n"
        << "            <key>size</key>\n"
        << "            <string>{" << pageWidth << "," << pageHeight << "}</string>\n"
        << "            <key>textureFileName</key>\n"
        << "            <string>" << file << "</string>\n"
        << "        </dict>\n"
        << "    </dict>\n"
        << "</plist>\n";
    return out.str();
}
