// Template numbers and control ids of the Gerber import and export
// dialogs, of the Import/Export preferences and of the bitmap export.
#pragma once

namespace vorplex::res {

// "Import Gerber files..."
inline constexpr unsigned IDD_IMPORTGERB = 134;
inline constexpr int IDC_IMPGERB_APTFILE = 1016;      // edit: aperture list file
inline constexpr int IDC_IMPGERB_FORMATLABEL = 1089;  // static: number format label
inline constexpr int IDC_IMPGERB_AUTODETECT = 1313;   // "&Auto Detect Gerber Formats"
inline constexpr int IDC_IMPGERB_WIZARD = 1917;       // combo: aperture wizard rule
inline constexpr int IDC_IMPGERB_FORMAT = 1033;       // push button: the dialect
inline constexpr int IDC_IMPGERB_SETTINGS = 1085;     // "&Settings..."
inline constexpr int IDC_IMPGERB_OPTIONS = 1086;      // "Load &Options..."
inline constexpr int IDC_IMPGERB_APTPICK = 1030;      // "Aperture file..."

// "Gerber Quick Load..."
inline constexpr unsigned IDD_QUICKLOAD = 1536;
inline constexpr int IDC_QUICK_FILES = 1120;    // list: the files of the folder (disabled)
inline constexpr int IDC_QUICK_FOLDERS = 1121;  // list: ".." and the sub-folders
inline constexpr int IDC_QUICK_FOLDER = 1088;   // static: the current folder
inline constexpr int IDC_QUICK_DRIVES = 1137;   // combo: "/"
inline constexpr int IDC_QUICK_OPTIONS = 1892;  // "&Options..."
inline constexpr int IDC_QUICK_UNITS = 1894;    // "&Units..."
inline constexpr int IDC_QUICK_LABEL = 1895;    // static: "Start Units:  " and the format label
inline constexpr int IDC_QUICK_WIZARD = 1918;   // combo: aperture wizard rule

// "Export Gerber Data..."
inline constexpr unsigned IDD_EXPORTGERB = 141;
inline constexpr int IDC_EXPGERB_FORMAT = 1231;       // push button: the dialect
inline constexpr int IDC_EXPGERB_SETTINGS = 1230;     // "&Settings..."
inline constexpr int IDC_EXPGERB_FORMATLABEL = 1233;  // static: number format label
inline constexpr int IDC_EXPGERB_APTFILE = 1355;      // static: aperture list file
inline constexpr int IDC_EXPGERB_APTPICK = 1229;      // "Aperture File..."
inline constexpr int IDC_EXPGERB_DIRECTORY = 1420;    // edit: target folder
inline constexpr int IDC_EXPGERB_BROWSE = 1614;       // ".."
inline constexpr int IDC_EXPGERB_APPLYDIR = 1232;     // "Apply &Directory"
inline constexpr int IDC_EXPGERB_EXTENSION = 1421;    // edit: extension, at most 3 characters
inline constexpr int IDC_EXPGERB_APPLYEXT = 1235;     // "Apply Gerber File &Extension"
inline constexpr int IDC_EXPGERB_SCROLL = 1353;       // scroll bar over layers 1 to 50
inline constexpr int IDC_EXPGERB_WRITEALL = 1234;     // "Clear All" / "Write All"
inline constexpr int IDC_EXPGERB_ARCS = 1788;         // "Use &Arcs (G75)"
inline constexpr int IDC_EXPGERB_STEPREPEAT = 1789;
inline constexpr int IDC_EXPGERB_SEPARATE = 1790;
inline constexpr int IDC_EXPGERB_VECTORFILL = 1891;
// The five rows: write flag, file button (the layer number), file name.
inline constexpr int IDC_EXPGERB_ROWCHECK[5] = {1224, 1225, 1226, 1227, 1228};
inline constexpr int IDC_EXPGERB_ROWBUTTON[5] = {1222, 1016, 1017, 1018, 1223};
inline constexpr int IDC_EXPGERB_ROWEDIT[5] = {1220, 1020, 1221, 1022, 1023};

// "Advanced Gerber Options..."
inline constexpr unsigned IDD_GERBADV = 177;
inline constexpr int IDC_GERBADV_ARCS = 1236;
inline constexpr int IDC_GERBADV_SEPARATE = 1237;
inline constexpr int IDC_GERBADV_STEPREPEAT = 1238;
inline constexpr int IDC_GERBADV_VECTORFILL = 1239;
inline constexpr int IDC_GERBADV_RES4 = 1240;   // "1/4 mil"
inline constexpr int IDC_GERBADV_RES8 = 1241;   // "1/8 mil "
inline constexpr int IDC_GERBADV_RES16 = 1242;  // "1/16 mil"
inline constexpr int IDC_GERBADV_RESGROUP = 1243;

// "Import/Export Preferences..."
inline constexpr unsigned IDD_IMPORTEXPORT = 241;
inline constexpr int IDC_IMPEXP_EXPORTTYPE = 1545;
inline constexpr int IDC_IMPEXP_IMPORTTYPE = 1544;
inline constexpr int IDC_IMPEXP_APTEXT = 1538;
inline constexpr int IDC_IMPEXP_GERBEREXT = 1537;
inline constexpr int IDC_IMPEXP_IMPORTLABEL = 1541;
inline constexpr int IDC_IMPEXP_QUICKSIZE = 1546;
inline constexpr int IDC_IMPEXP_EXPORTLABEL = 1542;
inline constexpr int IDC_IMPEXP_OPTIMIZE = 2060;
inline constexpr int IDC_IMPEXP_IMPORTSETTINGS = 1539;
inline constexpr int IDC_IMPEXP_IMPORTOPTIONS = 1543;
inline constexpr int IDC_IMPEXP_EXPORTSETTINGS = 1540;
inline constexpr int IDC_IMPEXP_EXPORTOPTIONS = 1547;
inline constexpr int IDC_IMPEXP_HEADER = 1548;

// "Export Bitmap..."
inline constexpr unsigned IDD_EXPORTBITMAP = 322;
inline constexpr int IDC_EXPBMP_DPI = 1731;     // editable combo: dots per inch
inline constexpr int IDC_EXPBMP_COLOR = 1732;   // list combo: "Monochrome", "Color"
inline constexpr int IDC_EXPBMP_SIZEX = 1733;   // "X: %d"
inline constexpr int IDC_EXPBMP_SIZEY = 1734;   // "Y: %d"

}  // namespace vorplex::res
