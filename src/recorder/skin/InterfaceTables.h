#pragma once
// The four built-in interfaces: component rectangles, display font and colours, and the
// project pictures each is drawn from. Plain data, also read by the artwork generator.

namespace InterfaceTables {

struct Rgb {
    int r, g, b;
};

struct BuiltIn {
    const char* name;
    // Rectangle of component n as "left,top,width,height"; nullptr: not set.
    const char* rects[16];
    const char* fontName;
    int fontSize;
    Rgb fontColor;
    Rgb editFontColor;
    int fontBold;
    // Project pictures of the four states; `normalCopiedFrom` names the picture drawn into
    // a copy of the normal one's size (empty: the normal picture is used itself).
    const char* normal;
    const char* normalCopiedFrom;
    const char* rollover;
    const char* clicked;
    const char* inactive;
    // Mask picture of component n; nullptr: none.
    const char* masks[16];
};

inline constexpr BuiltIn kBuiltIns[] = {
    {"Rodaz",
     {nullptr, "60,120,33,32", "23,119,33,33", "96,119,33,32", "78,150,33,34", "64,95,23,22", "41,150,33,34",
      "128,86,15,15", "9,6,17,6", "41,95,22,22", "89,94,22,23", "19,26,113,18", "19,44,113,18", "47,65,103,71",
      "17,48,117,18", nullptr},
     "Arial", 13, {229, 153, 255}, {102, 26, 128}, 0,
     "BuiltInAlloyAS", "", "BuiltInAlloyRS", "BuiltInAlloyCS", "BuiltInAlloyIS",
     {nullptr, "BuiltInAlloyPBMask", "BuiltInAlloyRWMask", "BuiltInAlloyDBMask", "BuiltInAlloyRBMask"}},
    {"ZA2",
     {nullptr, "82,232,85,82", "53,192,46,44", "151,192,46,44", "183,239,49,49", "102,47,51,25", "21,239,49,49",
      "18,17,72,69", "227,4,16,13", "153,47,42,25", "196,47,51,25", "27,103,192,28", "27,132,192,28",
      "164,74,77,37", "12,168,227,21", "210,4,16,13"},
     "Arial", 20, {235, 227, 255}, {209, 172, 2}, 0,
     "BuiltInZA2AS", "BuiltInZA2ASMacOS", "BuiltinZA2RS", "BuiltinZA2CS", "BuiltinZA2IS",
     {nullptr, "BuiltInZA2PBMask"}},
    {"Plix",
     {nullptr, "261,7,26,24", "290,19,15,14", "307,20,15,14", "324,7,23,24", "286,5,20,12", "348,12,25,14",
      "144,14,12,12", "1,1,7,8", "308,4,14,14", "8,8,24,23", "44,16,93,12", "160,16,88,12", "45,65,103,71",
      "160,11,92,18", nullptr},
     "04b-08", 6, {235, 227, 255}, {102, 26, 128}, 0,
     "BuiltInPlixAS", "", "BuiltInPlixRS", "BuiltInPlixCS", "BuiltInPlixIS",
     {}},
    {"R Avazevazo",
     {nullptr, "40,101,75,78", "0,100,72,70", "76,101,73,70", "75,169,54,29", "57,69,36,33", "16,169,59,31",
      "129,187,13,13", "6,4,10,10", "18,71,41,31", "92,70,40,32", "19,28,113,18", "19,46,113,18", "47,23,103,71",
      "13,47,124,18", nullptr},
     "Courier New", 14, {97, 97, 97}, {102, 26, 128}, 1,
     "BuiltInXIntAS", "", "BuiltInXIntRS", "BuiltInXIntCS", "BuiltInXIntIS",
     {nullptr, "BuiltInXIntPBMask", "BuiltInXIntRWMask", "BuiltInXIntFBMask", "BuiltInXIntRBMask", nullptr,
      "BuiltInXIntDBMask", nullptr, nullptr, "BuiltInXIntIBMask", "BuiltInXIntABMask"}},
};

// Components whose state pictures are cut from an interface's pictures (15 only where set).
inline constexpr int kCutComponents[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15};

// The shared knob templates and meter pictures.
inline constexpr const char* kKnobTemplates[] = {"volumeimage", "bassimage", "trebleimage"};
inline constexpr const char* kMeterLit = "vusmallon";
inline constexpr const char* kMeterUnlit = "vusmalloff";
inline constexpr const char* kMeterUnlitAvazevazo = "vusmalloffxint";

}  // namespace InterfaceTables
