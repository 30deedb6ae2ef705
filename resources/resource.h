// Resource numbers: dialog templates, their controls, bitmaps and
// string-table entries.  Every program that links the resources library
// installs the descriptions for the dialog layer before main.
#pragma once

#include "platform/ui/dlgtemplate.h"

namespace vorplex::res {

// Bitmaps.
inline constexpr int IDB_CANCEL = 302;    // on every Cancel button
inline constexpr int IDB_OK = 303;        // on every OK button
inline constexpr int IDB_PROGRESS = 482;  // the picture of the progress window

// Strings.
inline constexpr unsigned IDS_WORKING = 103;  // "Working, Please Wait..."

// The progress window.
inline constexpr unsigned IDD_PROGRESS = 102;
inline constexpr int IDC_PROGRESS_BAR = 1003;
inline constexpr int IDC_PROGRESS_PERCENT = 1004;
inline constexpr int IDC_PROGRESS_MESSAGE = 1354;
inline constexpr int IDC_PROGRESS_CANCEL = 1670;
inline constexpr int IDC_PROGRESS_PICTURE = 2130;

// The one-value prompt.
inline constexpr unsigned IDD_EDITBOXASK = 227;
inline constexpr int IDC_EDITBOX_PROMPT = 1464;
inline constexpr int IDC_EDITBOX_VALUE = 1465;

// The colour swatches: controls 1602 to 1615 are swatches 1 to 14.
inline constexpr unsigned IDD_COLORSELECT = 428;
inline constexpr int IDC_COLOR_FIRST = 1602;
inline constexpr int IDC_COLOR_LAST = 1615;

// Every dialog template and string the program has.
const ui::DialogTemplate* FindDialog(unsigned id);
bool FindString(unsigned id, std::string& text);
const std::vector<const ui::DialogTemplate*>& AllDialogs();

// Hands the descriptions to the dialog layer (done by itself at start-up;
// calling it again does no harm).
bool InstallResources();

// The Gerber number format settings.
inline constexpr unsigned IDD_GERBSETTING = 144;
inline constexpr int IDC_GERB_LEAD = 1042;
inline constexpr int IDC_GERB_TRAIL = 1043;
inline constexpr int IDC_GERB_ABSOLUTE = 1082;
inline constexpr int IDC_GERB_INCREMENTAL = 1083;
inline constexpr int IDC_GERB_ENGLISH = 1076;
inline constexpr int IDC_GERB_METRIC = 1077;
inline constexpr int IDC_GERB_LEADING = 1084;
inline constexpr int IDC_GERB_TRAILING = 1085;
inline constexpr int IDC_GERB_NONE = 1086;

// The undefined-aperture notice.
inline constexpr unsigned IDD_UNDEFAPT = 179;
inline constexpr int IDC_UNDEFAPT_MESSAGE = 1244;
inline constexpr int IDC_UNDEFAPT_SHAPE = 2165;
inline constexpr int IDC_UNDEFAPT_SIZE = 2166;

// The aperture table: ten rows of D-code label, shape list, size field,
// name box and Special... button over the 990 slots.
inline constexpr unsigned IDD_APERTURES = 143;
inline constexpr int IDC_APT_DCODE[10] = {1045, 1046, 1048, 1047, 1049, 1050, 1051, 1052, 1053, 1054};
inline constexpr int IDC_APT_SHAPE[10] = {1317, 1318, 1319, 1320, 1321, 1322, 1323, 1324, 1325, 1326};
inline constexpr int IDC_APT_SIZE[10] = {1067, 1015, 1068, 1017, 1069, 1019, 1020, 1070, 1022, 1023};
inline constexpr int IDC_APT_NAME[10] = {1306, 1308, 1309, 1310, 1311, 1312, 1313, 1314, 1315, 1316};
inline constexpr int IDC_APT_SPECIAL[10] = {1547, 1548, 1549, 1550, 1551, 1552, 1553, 1554, 1555, 1556};
inline constexpr int IDC_APT_SCROLL = 1307;
inline constexpr int IDC_APT_NEXTUNDEF = 1075;
inline constexpr int IDC_APT_DELUNUSED = 1076;
inline constexpr int IDC_APT_ASSIGN = 1077;
inline constexpr int IDC_APT_COMPRESS = 1078;
inline constexpr int IDC_APT_GOTO = 1915;
inline constexpr int IDC_APT_GOTOVALUE = 1014;

// The layer table.
inline constexpr unsigned IDD_LAYERCONTROL = 427;
inline constexpr int IDC_LAYERCTRL_GRID = 2138;
inline constexpr int IDC_LAYERCTRL_APPLY = 2141;
inline constexpr int IDC_LAYERCTRL_ORDER = 2142;
inline constexpr int IDB_LAYERORDER = 430;

// The drawing order of the layers.
inline constexpr unsigned IDD_LAYERSORT = 430;
inline constexpr int IDC_LAYERSORT_TOPDOWN = 2151;
inline constexpr int IDC_LAYERSORT_BOTTOMUP = 2152;
inline constexpr int IDC_LAYERSORT_LIST = 2142;
inline constexpr int IDC_LAYERSORT_CURRENTLAST = 2143;

// The layer type detection templates, one edit per type.
inline constexpr unsigned IDD_LAYERTYPE = 287;
inline constexpr int IDC_LAYERTYPE_EDIT[17] = {1678, 1679, 1680, 1690, 1691, 1681, 1682, 1683, 1684,
                                               1685, 1686, 1687, 1688, 1689, 1692, 1693, 1694};

// The text options of the drawing import.
inline constexpr unsigned IDD_DXFTEXT = 192;
inline constexpr int IDC_DXFTEXT_SAMEWIDTH = 1309;
inline constexpr int IDC_DXFTEXT_RATIO = 1310;
inline constexpr int IDC_DXFTEXT_DEFTEXT = 1311;
inline constexpr int IDC_DXFTEXT_TEXTRATIO = 1312;
inline constexpr int IDC_DXFTEXT_QUALITY = 1314;
inline constexpr int IDC_DXFTEXT_SELECT = 1728;
inline constexpr int IDC_DXFTEXT_STYLE = 1729;
inline constexpr int IDC_DXFTEXT_FILL = 1730;
inline constexpr int IDC_DXFTEXT_SHX = 2070;
inline constexpr int IDC_DXFTEXT_TRUETYPE = 2071;
// The text tool's dialog (228) and the dimension settings (394).
inline constexpr unsigned IDD_TEXT = 228;
inline constexpr int IDC_TEXT_HEIGHT = 1469;
inline constexpr int IDC_TEXT_XSCALE = 1470;
inline constexpr int IDC_TEXT_QUALITY = 1471;
inline constexpr int IDC_TEXT_ROTATE = 1472;
inline constexpr int IDC_TEXT_MESSAGE = 1721;
inline constexpr int IDC_TEXT_MIRROR = 1722;
inline constexpr int IDC_TEXT_BOLD = 1723;
inline constexpr int IDC_TEXT_ITALIC = 1724;
inline constexpr int IDC_TEXT_IMPORT = 1729;
inline constexpr int IDC_TEXT_FILL = 1730;
inline constexpr int IDC_TEXT_JUSTIFY = 1859;
inline constexpr int IDC_TEXT_STANDARD = 2102;
inline constexpr int IDC_TEXT_TRUETYPE = 2103;
inline constexpr int IDC_TEXT_SELECT = 2104;
inline constexpr int IDC_TEXT_FONT = 2105;
inline constexpr int IDC_TEXT_TTGROUP = 2106;
inline constexpr int IDC_TEXT_QUALITYLABEL = 2107;
inline constexpr unsigned IDD_DIMENSION = 394;
inline constexpr int IDB_DIMENSION = 393;
inline constexpr int IDC_DIMENSION_OFFSET = 1014;
inline constexpr int IDC_DIMENSION_SELECT = 2012;
inline constexpr int IDC_DIMENSION_FONT = 2013;
inline constexpr int IDC_DIMENSION_MIRROR = 2014;
inline constexpr int IDC_DIMENSION_BOLD = 2015;
inline constexpr int IDC_DIMENSION_ITALIC = 2016;
inline constexpr int IDC_DIMENSION_UPSIDE = 2017;
inline constexpr int IDC_DIMENSION_FILL = 2018;
inline constexpr int IDC_DIMENSION_HEIGHT = 2019;
inline constexpr int IDC_DIMENSION_XSCALE = 2021;
inline constexpr int IDC_DIMENSION_QUALITY = 2022;
inline constexpr int IDC_DIMENSION_ACCURACY = 2024;
// The special aperture definition of one aperture row.
inline constexpr unsigned IDD_APERTURESPECIAL = 242;
inline constexpr int IDC_SPECIAL_COUNT = 1548;
inline constexpr int IDC_SPECIAL_ROTATION = 1549;
inline constexpr int IDC_SPECIAL_WIDTH = 1550;
inline constexpr int IDC_SPECIAL_COUNTLABEL = 1551;
inline constexpr int IDC_SPECIAL_WIDTHLABEL = 1552;
inline constexpr int IDC_SPECIAL_HEADING = 1553;

// The aperture list import: a wizard template and the file to read.
inline constexpr unsigned IDD_OPENAPT = 162;
inline constexpr int IDC_OPENAPT_BROWSE = 1154;
inline constexpr int IDC_OPENAPT_TEMPLATE = 1155;
inline constexpr int IDC_OPENAPT_FILE = 1156;

// The aperture wizard: the initial settings, five rows over the 25 shape
// rules, the Shape and tag buttons, and its File menu (240).
inline constexpr unsigned IDD_APTWIZ = 160;
inline constexpr unsigned IDR_APTWIZ_MENU = 240;
inline constexpr int IDC_APTWIZ_NAME = 1153;
inline constexpr int IDC_APTWIZ_EXTENSION = 1148;
inline constexpr int IDC_APTWIZ_MOVETO = 1020;
inline constexpr int IDC_APTWIZ_STOPAT = 1022;
inline constexpr int IDC_APTWIZ_ADDITIONAL = 1137;
inline constexpr int IDC_APTWIZ_MULTIPLE = 2035;
inline constexpr int IDC_APTWIZ_UNITS = 1136;
inline constexpr int IDC_APTWIZ_SCALE = 1027;
inline constexpr int IDC_APTWIZ_SCROLL = 1146;
inline constexpr int IDC_APTWIZ_SHAPE[5] = {1138, 1141, 1142, 1143, 1144};
inline constexpr int IDC_APTWIZ_EDIT[5] = {1021, 1023, 1024, 1025, 1026};
inline constexpr int IDC_APTWIZ_QUOTE = 1637;
// The tag buttons <A>, <D>, <I>, <O>, <M>, <R>, <S>, <T>, <X>, <Y>.
inline constexpr int IDC_APTWIZ_TAG[10] = {1638, 1639, 1640, 1641, 1642, 1643, 1644, 1646, 1647, 1648};
inline constexpr int IDC_APTWIZ_CLEAR = 1917;
inline constexpr int IDC_APTWIZ_SAVE = 1916;   // button and menu item
inline constexpr int IDM_APTWIZ_OPEN = 1530;   // menu item
// The NC tool table.
inline constexpr unsigned IDD_MILLTABLE = 326;
inline constexpr int IDC_MILLTABLE_GRID = 1920;
inline constexpr int IDC_MILLTABLE_CLEAR = 1776;
inline constexpr int IDC_MILLTABLE_OPEN = 1777;
inline constexpr int IDC_MILLTABLE_SAVE = 1778;
// The NC import dialogs: Import Drill Data and Import Mill/Route Data.
inline constexpr unsigned IDD_DRILL_IMPORT = 156;
inline constexpr int IDC_DRILL_UNITS = 1124;
inline constexpr int IDC_DRILL_FORMAT = 1125;
inline constexpr int IDC_DRILL_SIZE = 1715;
inline constexpr int IDC_DRILL_TOOLTABLE = 1126;
inline constexpr unsigned IDD_MILL_IMPORT = 324;
inline constexpr int IDC_MILL_UNITS = 1739;
inline constexpr int IDC_MILL_FORMAT = 1740;
inline constexpr int IDC_MILL_SIZE = 1829;
inline constexpr int IDC_MILL_TOOLTABLE = 1741;
// The drill export dialogs: Export Drill Data (with the Header File menu)
// and Export Drill Data - Basic.
inline constexpr unsigned IDD_DRILL_EXPORT = 1543;
inline constexpr int IDC_DRILLEXP_LAYER = 1436;
inline constexpr int IDC_DRILLEXP_HEADER = 2036;
inline constexpr int IDC_DRILLEXP_UNITS = 1433;
inline constexpr int IDC_DRILLEXP_FORMAT = 1435;
inline constexpr int IDC_DRILLEXP_STEP = 1633;
inline constexpr int IDC_DRILLEXP_REPORT = 1634;
inline constexpr int IDC_DRILLEXP_TOOLTABLE = 1434;
inline constexpr unsigned IDR_DRILLEXP_MENU = 400;
inline constexpr int IDM_HEADERFILE_OPEN = 33212;  // menu item
inline constexpr unsigned IDD_DRILL_EASY = 406;
inline constexpr int IDC_DRILLEASY_FORMAT = 2052;
inline constexpr int IDC_DRILLEASY_UNITS = 2053;
inline constexpr int IDC_DRILLEASY_LAYER = 2056;

// The composite merge: the new layer's name, the composite's polarity and
// eight visible rows of number, source layer, polarity and spread.
inline constexpr unsigned IDD_LAYERCOMPOS = 209;
inline constexpr int IDC_COMPOS_NAME = 1389;
inline constexpr int IDC_COMPOS_NEGATIVE = 1418;
inline constexpr int IDC_COMPOS_NUMBER[8] = {1390, 1391, 1392, 1393, 1394, 1395, 1396, 1397};
inline constexpr int IDC_COMPOS_LAYER[8] = {1400, 1401, 1402, 1403, 1404, 1405, 1406, 1407};
inline constexpr int IDC_COMPOS_CLEAR[8] = {1409, 1410, 1411, 1412, 1413, 1414, 1415, 1416};
inline constexpr int IDC_COMPOS_SPREAD[8] = {1530, 1531, 1532, 1533, 1534, 1535, 1536, 1537};
inline constexpr int IDC_COMPOS_SCROLL = 1408;

// The layer choice of merges and copies.
inline constexpr unsigned IDD_MULTISELECT = 208;
inline constexpr int IDC_MULTI_LIST = 1387;
inline constexpr int IDC_MULTI_NEWLAYER = 1388;
inline constexpr int IDC_MULTI_LABEL = 1554;
inline constexpr int IDC_MULTI_ALL = 2011;

// The X and Y scale factors per layer, ten rows at a time.
inline constexpr unsigned IDD_SCALELAYER = 260;
inline constexpr int IDC_SCALE_LABEL[10] = {1568, 1569, 1570, 1571, 1572, 1573, 1574, 1575, 1576, 1577};
inline constexpr int IDC_SCALE_X[10] = {1578, 1579, 1580, 1581, 1582, 1583, 1584, 1585, 1586, 1587};
inline constexpr int IDC_SCALE_Y[10] = {1588, 1589, 1590, 1591, 1592, 1593, 1594, 1595, 1596, 1597};
inline constexpr int IDC_SCALE_SCROLL = 1598;

// The list of layers to switch on or off.
inline constexpr unsigned IDD_KILLLAYERS = 289;
inline constexpr int IDC_KILL_LAYERS = 1685;
// Selection Filter (the selection's D-code, layer and flash/trace filter).
inline constexpr unsigned IDD_SELECTFILTER = 220;
inline constexpr int IDC_SELFILTER_DCODE = 1462;
inline constexpr int IDC_SELFILTER_LAYER = 1463;
inline constexpr int IDC_SELFILTER_BOTH = 1482;
inline constexpr int IDC_SELFILTER_FLASH = 1485;
inline constexpr int IDC_SELFILTER_TRACE = 1486;

// The preferred layer colours: ten rows of draw and flash swatches.
inline constexpr unsigned IDD_PREFCOLOR = 265;
inline constexpr int IDC_PREFCOLOR_NUMBER[10] = {1602, 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1611};
inline constexpr int IDC_PREFCOLOR_SCROLL = 1612;

// The general preferences.
inline constexpr unsigned IDD_PREFGENERAL = 231;
inline constexpr int IDC_PREFGEN_ARC = 1476;
inline constexpr int IDC_PREFGEN_PATH = 1478;
inline constexpr int IDC_PREFGEN_BROWSEPATH = 1601;
inline constexpr int IDC_PREFGEN_REPEAT = 1473;
inline constexpr int IDC_PREFGEN_TRANS = 1474;
inline constexpr int IDC_PREFGEN_HEIGHT = 1015;
inline constexpr int IDC_PREFGEN_WIDTH = 1477;
inline constexpr int IDC_PREFGEN_CENTERLOAD = 1479;
inline constexpr int IDC_PREFGEN_APTMILS = 1480;
inline constexpr int IDC_PREFGEN_SUPPRESSUNDO = 1482;
inline constexpr int IDC_PREFGEN_BROWSER = 1483;
inline constexpr int IDC_PREFGEN_BROWSEBROWSER = 1602;
inline constexpr int IDC_PREFGEN_CURRENTLAST = 1484;
inline constexpr int IDC_PREFGEN_FUZZYSNAP = 1481;
inline constexpr int IDC_PREFGEN_COLORS = 1613;

// The drawing modes.
inline constexpr unsigned IDD_GRIDSNAP = 211;
inline constexpr int IDC_GRID_SIZE = 1600;
inline constexpr int IDC_GRID_ON = 1423;
inline constexpr int IDC_GRID_BLIPS = 1471;
inline constexpr int IDC_GRID_ORTHO = 1470;
inline constexpr int IDC_GRID_SIZELABEL = 1914;
inline constexpr int IDC_GRID_CLOCKWISE = 2034;
inline constexpr int IDC_GRID_COUNTERCLOCKWISE = 2035;
inline constexpr int IDC_GRID_SNAP = 1601;
inline constexpr int IDC_GRID_INCH = 2036;
inline constexpr int IDC_GRID_METRIC = 2037;

// The print setup.
inline constexpr unsigned IDD_PRINTSETUP = 147;
inline constexpr int IDC_PRINT_BLACKWHITE = 1092;
inline constexpr int IDC_PRINT_COLOR = 1093;
inline constexpr int IDC_PRINT_COLORGROUP = 1099;
inline constexpr int IDC_PRINT_DISPLAY = 1090;
inline constexpr int IDC_PRINT_EXTENTS = 1091;
inline constexpr int IDC_PRINT_AREAGROUP = 1098;
inline constexpr int IDC_PRINT_FIT = 1101;
inline constexpr int IDC_PRINT_USERSCALE = 1102;
inline constexpr int IDC_PRINT_SCALEGROUP = 1100;
inline constexpr int IDC_PRINT_SCALEFACTOR = 1642;
inline constexpr int IDC_PRINT_CENTER = 1797;
inline constexpr int IDC_PRINT_PAGEPERLAYER = 1798;
inline constexpr int IDC_PRINT_SINGLE = 1799;
inline constexpr int IDC_PRINT_DOUBLE = 1800;
inline constexpr int IDC_PRINT_QUADRANT = 1801;
inline constexpr int IDC_PRINT_HEADER = 1802;
inline constexpr int IDC_PRINT_OPTIONSGROUP = 1103;
inline constexpr int IDC_PRINT_SETUP = 57606;  // sends the framework's print-setup command
inline constexpr int IDB_PRINTSETUP = 304;
inline constexpr int IDB_PRINT_SINGLE = 330;
inline constexpr int IDB_PRINT_DOUBLE = 331;
inline constexpr int IDB_PRINT_QUADRANT = 332;

// The Film Box dialog of the view.
inline constexpr unsigned IDD_BOUNDBOX = 214;
inline constexpr int IDC_BOUNDBOX_WIDTH = 1429;
inline constexpr int IDC_BOUNDBOX_HEIGHT = 1430;
inline constexpr int IDC_BOUNDBOX_STARTUP = 1431;
inline constexpr int IDC_BOUNDBOX_NAME = 1432;
inline constexpr int IDC_BOUNDBOX_CORNERX = 1433;
inline constexpr int IDC_BOUNDBOX_CORNERY = 1434;

// The Export DXF dialog of the document's DXF export.
inline constexpr unsigned IDD_DXFOUT = 153;
inline constexpr int IDC_DXFOUT_LAYERS = 1110;
inline constexpr int IDC_DXFOUT_WIDTH = 1113;
inline constexpr int IDC_DXFOUT_FILLED = 1114;
inline constexpr int IDC_DXFOUT_ENDCAPS = 1115;
inline constexpr int IDC_DXFOUT_FILTER = 1117;
inline constexpr int IDC_DXFOUT_EXPLODE = 2108;
// The DXF/DWG import dialog, its File menu (189) and its layer grid.
inline constexpr unsigned IDD_OPENDXF = 184;
inline constexpr unsigned IDR_OPENDXF_MENU = 189;
inline constexpr int IDC_OPENDXF_GRID = 1910;
inline constexpr int IDC_OPENDXF_SORT = 1911;  // hidden list that sorts the layer names
inline constexpr int IDC_OPENDXF_UNITS = 1566;
inline constexpr int IDC_OPENDXF_SCALE = 1567;
inline constexpr int IDC_OPENDXF_APERTURES = 1252;
inline constexpr int IDC_OPENDXF_OPTIONS = 1253;
inline constexpr int IDC_OPENDXF_MERGE = 1255;
inline constexpr int IDC_OPENDXF_TOTAL = 1647;
inline constexpr int IDC_OPENDXF_HIDEWIZARD = 2161;
inline constexpr int IDM_OPENDXF_OPENSETTINGS = 1250;
inline constexpr int IDM_OPENDXF_SAVESETTINGS = 1251;
inline constexpr int IDM_OPENDXF_OPENAPERTURES = 32858;
inline constexpr int IDM_OPENDXF_SAVEAPERTURES = 32850;
inline constexpr int IDM_OPENDXF_EXIT = 32859;

// The advanced options of the DXF/DWG import.
inline constexpr unsigned IDD_DXFADVANCED = 185;
inline constexpr int IDC_DXFADV_MODE1 = 1885;
inline constexpr int IDC_DXFADV_MODE2 = 1886;
inline constexpr int IDC_DXFADV_MODE3 = 1887;
inline constexpr int IDC_DXFADV_OWPFILL = 1264;
inline constexpr int IDC_DXFADV_OWPENDCAP = 1265;
inline constexpr int IDC_DXFADV_IGNOREHATCH = 1259;
inline constexpr int IDC_DXFADV_FLOATZERO = 1260;
inline constexpr int IDC_DXFADV_TRACEPEC = 1266;
inline constexpr int IDC_DXFADV_DEFLINE = 1262;
inline constexpr int IDC_DXFADV_RECTRATIO = 1263;
inline constexpr int IDC_DXFADV_TEXTOPTIONS = 1261;
inline constexpr int IDB_OWPMODE1 = 357;
inline constexpr int IDB_OWPMODE2 = 358;
inline constexpr int IDB_OWPMODE3 = 359;

// The merge of drawing layers into composite layers: ten rows over 50
// entries.
inline constexpr unsigned IDD_LAYERMERGE = 207;
inline constexpr int IDC_LAYERMERGE_ROW[10] = {1375, 1376, 1377, 1378, 1379, 1380, 1381, 1382, 1383, 1384};
inline constexpr int IDC_LAYERMERGE_NAME[10] = {1386, 1387, 1388, 1389, 1390, 1391, 1392, 1393, 1394, 1395};
inline constexpr int IDC_LAYERMERGE_SCROLL = 1385;

// The DXF/DWG import wizard.
inline constexpr unsigned IDD_DXFWIZARD = 473;
inline constexpr int IDC_DXFWIZ_TYPE[5] = {2152, 2153, 2154, 2155, 2156};
inline constexpr int IDC_DXFWIZ_UNITS = 2159;
inline constexpr int IDC_DXFWIZ_FILL = 2160;
inline constexpr int IDB_DXFWIZARD = 472;

// Inspect > Status...
inline constexpr unsigned IDD_STATUS = 234;
inline constexpr int IDC_STATUS_VIRTUALBAR = 1497;
inline constexpr int IDC_STATUS_MEMORYBAR = 1486;
inline constexpr int IDC_STATUS_DISK = 1487;
inline constexpr int IDC_STATUS_TOTALMEMORY = 1488;
inline constexpr int IDC_STATUS_MEMORYFREE = 1489;
inline constexpr int IDC_STATUS_SIZEX = 1490;
inline constexpr int IDC_STATUS_SIZEY = 1491;
inline constexpr int IDC_STATUS_EXTMIN = 1492;
inline constexpr int IDC_STATUS_EXTMAX = 1493;
inline constexpr int IDC_STATUS_PATH = 1494;
inline constexpr int IDC_STATUS_VIRTUALFREE = 1498;

// The settings of the fill, outline, spread and epoxy tools.
inline constexpr unsigned IDD_VECTORFILL = 358;
inline constexpr int IDC_VFILL_LAYER = 1889;
inline constexpr int IDC_VFILL_DELETE = 1890;
inline constexpr int IDC_VFILL_OFFSET = 1894;
inline constexpr int IDC_VFILL_SINGLE = 1891;
inline constexpr int IDC_VFILL_SNAKE = 1892;
inline constexpr int IDC_VFILL_TOOLSIZE = 1014;
inline constexpr int IDB_VECTORFILL = 360;
inline constexpr unsigned IDD_VECT2OUT = 1540;
inline constexpr int IDC_V2OUT_DELETE = 1881;
inline constexpr int IDC_V2OUT_LAYER = 1882;
inline constexpr int IDC_V2OUT_DCODE = 1883;
inline constexpr int IDC_V2OUT_MODE1 = 1884;
inline constexpr int IDC_V2OUT_MODE2 = 1887;
inline constexpr int IDC_V2OUT_MODE3 = 1888;
inline constexpr unsigned IDD_SPREAD = 233;
inline constexpr int IDC_SPREAD_DELETE = 1803;
inline constexpr int IDC_SPREAD_LAYER = 1804;
inline constexpr int IDC_SPREAD_SIZE = 1481;
inline constexpr int IDC_SPREAD_SIZELABEL = 1805;
inline constexpr unsigned IDD_EPOXY = 371;
inline constexpr int IDC_EPOXY_WIDTH = 1905;
inline constexpr int IDC_EPOXY_LENGTH = 1906;
inline constexpr int IDC_EPOXY_DELETE = 1907;
inline constexpr int IDC_EPOXY_LAYER = 1908;
inline constexpr int IDC_EPOXY_TOLERANCE = 1909;
inline constexpr int IDB_EPOXY1 = 371;
inline constexpr int IDB_EPOXY2 = 372;
// The rout-path dialog (modeless), the rout options, the auto-rout and
// the mill dialogs.
inline constexpr unsigned IDD_TOOLPATHCAM = 1545;
inline constexpr int IDC_TOOLPATH_TOOL = 2116;
inline constexpr int IDC_TOOLPATH_LEFT = 2117;
inline constexpr int IDC_TOOLPATH_RIGHT = 2118;
inline constexpr int IDC_TOOLPATH_NONE = 2119;
inline constexpr int IDC_TOOLPATH_TOGGLE = 2120;
inline constexpr int IDC_TOOLPATH_PLUNGE = 2121;
inline constexpr int IDC_TOOLPATH_RETRACT = 2122;
inline constexpr int IDC_TOOLPATH_OK = 2124;
inline constexpr unsigned IDD_ROUTOPTIONS = 418;
inline constexpr int IDC_ROUTOPT_DRILLROUND = 2125;
inline constexpr int IDC_ROUTOPT_CLEANUP = 2127;
inline constexpr int IDC_ROUTOPT_PLUNGECENTER = 2128;
inline constexpr unsigned IDD_MILLAUTO = 376;
inline constexpr int IDC_MILLAUTO_TOOL = 1925;
inline constexpr int IDC_MILLAUTO_PLUNGE = 1014;
inline constexpr int IDC_MILLAUTO_RETRACT = 1015;
inline constexpr int IDB_MILLAUTO_PLUNGE = 375;
inline constexpr int IDB_MILLAUTO_RETRACT = 376;
inline constexpr unsigned IDD_MILL = 380;
inline constexpr int IDC_MILL_DELETEOLD = 1965;
inline constexpr int IDC_MILL_LAYER = 1966;
inline constexpr int IDC_MILL_TOOL = 1967;
inline constexpr int IDB_MILL = 381;
// The drill tools: Create Fab Drawing (286), Select Tool (398), Drill Text
// (404) and the NC sort method (379).
inline constexpr unsigned IDD_CREATEFAB = 286;
inline constexpr int IDC_CREATEFAB_SIZE[5] = {1672, 1673, 1674, 1675, 1676};
inline constexpr int IDC_CREATEFAB_XDIM = 1702;
inline constexpr int IDC_CREATEFAB_YDIM = 1703;
inline constexpr int IDC_CREATEFAB_COMPANY = 1707;
inline constexpr int IDC_CREATEFAB_CONTACT = 1708;
inline constexpr int IDC_CREATEFAB_PN = 1709;
inline constexpr unsigned IDD_MILLADD = 398;
inline constexpr int IDC_MILLADD_TOOL = 2038;
inline constexpr unsigned IDD_DRILLTEXT = 404;
inline constexpr int IDC_DRILLTEXT_MESSAGE = 2048;
inline constexpr int IDC_DRILLTEXT_ORIENTATION = 2049;
inline constexpr int IDC_DRILLTEXT_HEIGHT = 2050;
inline constexpr unsigned IDD_SORT = 379;
inline constexpr int IDC_SORT_AUTO = 1958;
inline constexpr int IDC_SORT_NONE = 1959;
inline constexpr int IDC_SORT_USER = 1960;
inline constexpr int IDC_SORT_SCANBOX = 1014;
inline constexpr int IDC_SORT_SCANGROUP = 1963;
inline constexpr int IDC_SORT_INCHES = 1964;
inline constexpr int IDC_SORT_USERGROUP = 1961;
inline constexpr int IDC_SORT_SEQUENCE = 1962;
// The process table grids (opened by no command).
inline constexpr unsigned IDD_PROCESSTABLEGRID = 3101;
inline constexpr int IDC_PROCESSTABLE_GRID = 3103;
inline constexpr unsigned IDD_PROCESSGRID = 3102;
inline constexpr int IDC_PROCESSGRID_GRID = 3104;
// Modify/Change (a new D-code or shape and size, and a new layer).
inline constexpr unsigned IDD_MODIFY = 222;
inline constexpr int IDC_MODIFY_USEDCODE = 1982;
inline constexpr int IDC_MODIFY_APERTURE = 1457;
inline constexpr int IDC_MODIFY_SHAPE = 1983;
inline constexpr int IDC_MODIFY_SIZE = 1984;
inline constexpr int IDC_MODIFY_LAYER = 1456;
// Array (columns and rows of copies, or a step-and-repeat definition).
inline constexpr unsigned IDD_EDITARRAY = 223;
inline constexpr int IDC_ARRAY_USESTEPREPEAT = 1461;
inline constexpr int IDC_ARRAY_COLUMNS = 1459;
inline constexpr int IDC_ARRAY_ROWS = 1457;
inline constexpr int IDC_ARRAY_COLDISTANCE = 1460;
inline constexpr int IDC_ARRAY_ROWDISTANCE = 1458;
inline constexpr int IDC_ARRAY_DISTANCE = 1854;
inline constexpr int IDC_ARRAY_GAP = 1855;
inline constexpr int IDC_ARRAY_COLGAP = 1462;
inline constexpr int IDC_ARRAY_ROWGAP = 1463;
inline constexpr int IDC_ARRAY_COLIMAGE = 1464;
inline constexpr int IDC_ARRAY_ROWIMAGE = 1465;
inline constexpr int IDC_ARRAY_COLDISTLABEL = 2063;
inline constexpr int IDC_ARRAY_ROWDISTLABEL = 2065;
inline constexpr int IDC_ARRAY_COLGAPLABEL = 2064;
inline constexpr int IDC_ARRAY_ROWGAPLABEL = 2066;
inline constexpr int IDC_ARRAY_COLIMAGELABEL = 2067;
inline constexpr int IDC_ARRAY_ROWIMAGELABEL = 2068;
inline constexpr int IDC_ARRAY_PREVIEW = 3;
inline constexpr int IDB_PREVIEW = 194;  // on the panel preview button

}  // namespace vorplex::res
