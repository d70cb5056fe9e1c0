#pragma once
// How different two colours look: sRGB (0..1 per channel, alpha ignored)
// brought to CIELAB under the D65 white, then compared with CIEDE2000
// (Sharma, Wu and Dalal 2005, with kL = kC = kH = 1). A difference of about
// 1 is the smallest people notice side by side; two colours more than about
// 20 apart read as different colours at a glance.
#include <glm/vec4.hpp>

namespace engine {

// A CIELAB colour: lightness 0..100, a (green to red) and b (blue to yellow).
struct LabColour {
    double L = 0.0, a = 0.0, b = 0.0;
};

// An sRGB channel (0..1) made linear, and back (clamped to 0..1 first).
double srgbToLinear(double channel);
double linearToSrgb(double channel);

// The CIELAB colour of an sRGB colour (red, green and blue 0..1; alpha ignored).
LabColour srgbToLab(const glm::vec4& srgb);

// The CIEDE2000 difference of two CIELAB colours (0 for equal colours).
double ciede2000(const LabColour& first, const LabColour& second);

// The CIEDE2000 difference of two sRGB colours (alpha ignored).
double colourDifference(const glm::vec4& first, const glm::vec4& second);

// Colour vision: normal, or one of the three dichromacies.
enum class ColourVision { normal, protanopia, deuteranopia, tritanopia };
inline constexpr ColourVision kColourVisions[] = {ColourVision::normal, ColourVision::protanopia,
                                                  ColourVision::deuteranopia, ColourVision::tritanopia};

// An sRGB colour as someone of that colour vision sees it (Machado, Oliveira
// and Fernandes 2009, severity 1, applied to linear RGB); alpha is kept.
glm::vec4 seenWith(ColourVision vision, const glm::vec4& srgb);

} // namespace engine
