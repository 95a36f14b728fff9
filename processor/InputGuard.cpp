/*
 * Checks bytes as strict UTF-8, one encoded character at a time. The walk refuses any NUL, stray
 * continuation byte, truncated sequence, overlong form, surrogate or value above U+10FFFF.
 */
#include "processor/InputGuard.h"

namespace InputGuard
{
bool isStrictUtf8 (const uint8_t* data, size_t numBytes) noexcept
{
    size_t i = 0;

    while (i < numBytes)
    {
        const auto lead = data[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t length = 0;
        uint32_t lowest = 0;
        uint32_t code = 0;

        if ((lead & 0xe0) == 0xc0)      { length = 2; lowest = 0x80;    code = lead & 0x1fu; }
        else if ((lead & 0xf0) == 0xe0) { length = 3; lowest = 0x800;   code = lead & 0x0fu; }
        else if ((lead & 0xf8) == 0xf0) { length = 4; lowest = 0x10000; code = lead & 0x07u; }
        else                            return false;

        // Written as a subtraction, which cannot wrap because i < numBytes here; i + length could.
        if (numBytes - i < length)
            return false;

        for (size_t k = 1; k < length; ++k)
        {
            const auto next = data[i + k];

            if ((next & 0xc0) != 0x80)
                return false;

            code = (code << 6) | (next & 0x3fu);
        }

        // Example: C0 80 decodes to code 0, below lowest 0x80, so an overlong NUL is refused.
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;

        i += length;
    }

    return true;
}
} // namespace InputGuard
