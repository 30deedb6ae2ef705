/* The drawing-file reader library: the exported functions and the records
 * they fill.  This is a C header shared by the library and its callers.
 *
 * Records passed in by a caller are filled in place and never cleared: a
 * byte that a function does not write keeps its earlier content.  Every
 * pointer a record hands out points into the drawing's memory and stays
 * valid until CDBEndOperation for that drawing.  Fields are declared in
 * their file order and widths with native pointers; address them by name. */
#ifndef TOLVEX_DRAWINGREADER_TOLVEX_H
#define TOLVEX_DRAWINGREADER_TOLVEX_H

#include <stdint.h>

#if defined(TOLVEX_BUILDING)
/* Default visibility keeps a function in the shared library's dynamic symbol table even when the
   library is built with hidden visibility. Callers, who do not define TOLVEX_BUILDING, get plain
   declarations. */
#define TOLVEX_API __attribute__((visibility("default")))
#else
#define TOLVEX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* An object handle of 64 bits, low word first. */
typedef struct DwgHandle {
  /* The full value is ((uint64_t)high << 32) | low, with the cast before the shift. The handle
     0x1A2B3C4D5 is held as high 1 and low 0xA2B3C4D5. Two 32-bit halves also keep the struct's
     alignment at 4. */
  uint32_t low;
  uint32_t high;
} DwgHandle;

/* Result codes (CdbErrorCode). */
enum {
  /* Success is zero and the failures are negative, so a plain sign test separates them. The values
     are spelled out and have gaps (-413, -418, -419, -431, -432 and -446 are not defined). Callers
     compile the numbers in, so inserting or renumbering a code breaks binaries already built. */
  CDB_OK = 0,
  CDB_FILE_ALREADY_OPEN = -400,
  CDB_UNABLE_TO_OPEN = -401,
  CDB_FILE_READ_ERROR = -402,
  CDB_FILE_SEEK_ERROR = -403,
  CDB_UNKNOWN_VERSION = -404,
  CDB_INVALID_FILE = -405,
  CDB_FILE_NOT_OPEN = -406,
  CDB_FILE_CLOSE_ERROR = -407,
  CDB_DRAWING_CORRUPTED = -408,
  CDB_UNNAMED_BLOCK = -409,
  CDB_RECORD_NOT_FOUND = -410,
  CDB_BLOCK_NOT_FOUND = -411,
  CDB_ENTITY_NOT_FOUND = -412,
  CDB_TABLE_NOT_FOUND = -414,
  CDB_INDEX_OUT_OF_RANGE = -415,
  CDB_TABLE_INDEX_OUT_OF_RANGE = -416,
  CDB_BAD_EED_VALUE = -417,
  CDB_INVALID_HANDLE_VALUE = -420,
  CDB_INVALID_PARAMETER = -421,
  CDB_INVALID_DRAWING = -422,
  CDB_EMPTY_BLOCK = -423,
  CDB_API_CALL_ERROR = -424,
  CDB_UNSUPPORTED_ENTITY = -425,
  CDB_INVALID_TEXT = -426,
  CDB_INVALID_TEXT_STYLE = -427,
  CDB_INVALID_BLOCK = -428,
  CDB_INVALID_DIMSTYLE = -429,
  CDB_INVALID_VIEWPORT_HEADER = -430,
  CDB_TABLE_NAME_EXISTS = -433,
  CDB_TABLE_NULL_NAME = -434,
  CDB_HEADER_CORRUPTED = -435,
  CDB_TREEDEPTH_WARNING = -436,
  CDB_INVALID_MENU = -437,
  CDB_OBJECT_READ_ERROR = -438,
  CDB_MODEL_SPACE_ERROR = -439,
  CDB_PAPER_SPACE_ERROR = -440,
  CDB_ENTITY_HANDLE_MISSING = -441,
  CDB_EED_INVALID_ITEM = -442,
  CDB_EED_NONE = -443,
  CDB_EED_NO_MORE_APPS = -444,
  CDB_EED_APP_EXHAUSTED = -445,
  CDB_INSERT_NO_ATTRIBS = -447,
  CDB_NOT_AN_INSERT = -448,
  CDB_NOT_A_POLYLINE = -449,
  CDB_NO_MORE_VERTICES = -450,
  CDB_DIMENSION_NO_STYLE = -451
};

/* Asked with a result code during a read; non-zero aborts the read. */
typedef int32_t (*CdbErrorCallback)(int32_t code);
/* Stored by CDBSetProgressCallback; see the library notes. */
typedef void (*CdbProgressCallback)(void);

/* The drawing's header variables (CDBGetAllVariables).  The first part
 * holds the older variables in alphabetical order, the second (from
 * pinsbase on) the later ones.  Handle fields point to handles held by the
 * drawing, text fields to its texts. */
typedef struct HeaderVariablesRecord {
  int32_t versionWord;
  /* A six-character version such as AC1015 fills this array and leaves no room for a NUL. The
     byte-wide versionEnd follows without padding, so a zero there ends the text. Moving or
     widening that field would break this. */
  char version[6];
  uint8_t versionEnd;
  double angbase;
  uint8_t angdir;
  uint8_t attdia;
  int16_t attmode;
  uint8_t attreq;
  int16_t aunits;
  int16_t auprec;
  int16_t axisMode;
  double axisUnit[2];
  double backClip;
  uint8_t blipmode;
  int16_t cecolor;
  double celtscale;
  /* This is a pointer to a handle, not the handle itself. To compare it with another handle,
     compare both halves behind the pointers, because equal handles may lie at different addresses. */
  const DwgHandle* celtype;
  double chamfera;
  double chamferb;
  double chamferc;
  double chamferd;
  const DwgHandle* clayer;
  int16_t cmljust;
  const DwgHandle* cmlstyle;
  double cmlscale;
  int16_t coords;
  int16_t constant146;
  int16_t constant148;
  uint8_t delobj;
  uint8_t dimalt;
  int16_t dimaltd;
  int16_t dimalttd;
  double dimaltf;
  int16_t dimaltu;
  int16_t dimaltz;
  int16_t dimalttz;
  const char* dimapost;
  uint8_t dimaso;
  double dimasz;
  const char* dimblk;
  const char* dimblk1;
  const char* dimblk2;
  double dimcen;
  int16_t dimclrd;
  int16_t dimclre;
  int16_t dimclrt;
  int16_t dimdec;
  int16_t dimtdec;
  double dimdle;
  double dimdli;
  double dimexe;
  double dimexo;
  int16_t dimfit;
  double dimgap;
  int16_t dimjust;
  double dimlfac;
  uint8_t dimlim;
  const char* dimpost;
  double dimrnd;
  int16_t dimsah;
  double dimscale;
  uint8_t dimsd1;
  uint8_t dimsd2;
  uint8_t dimse1;
  uint8_t dimse2;
  uint8_t dimsho;
  int16_t dimsah2;
  uint8_t dimsoxd;
  const DwgHandle* dimstyle;
  int16_t dimtad;
  double dimtfac;
  uint8_t dimtih;
  uint8_t dimtix;
  double dimtm;
  uint8_t dimtofl;
  uint8_t dimtoh;
  uint8_t dimtol;
  int16_t dimtolj;
  double dimtp;
  double dimtsz;
  double dimtvp;
  double dimtxt;
  const DwgHandle* dimtxsty;
  uint8_t dimupt;
  int16_t dimunit;
  int16_t dimaunit;
  int16_t dimzin;
  int16_t dimtzin;
  int16_t dispsilh;
  int16_t dragmode;
  const char* dwgCodePage;
  double elevation;
  /* Alphabetical order puts the maximum before the minimum here, and likewise for limmax and
     limmin, pextmax and pextmin, and plimmax and plimmin. Code that takes the fields by position
     as minimum then maximum gets an inverted box. */
  double extmax[3];
  double extmin[3];
  double facetres;
  int16_t fastzoom;
  double filletrad;
  int16_t fillmode;
  double frontClip;
  int16_t gridmode;
  double gridunit[2];
  int16_t handling;
  const DwgHandle* handseed;
  double insbase[3];
  int16_t isolines;
  double viewLensLength;
  int16_t limcheck;
  double limmax[2];
  double limmin[2];
  double ltscale;
  int16_t lunits;
  int16_t luprec;
  int16_t maxactvp;
  int16_t constant662;
  const char* menu;
  int16_t mirrtext;
  int16_t orthomode;
  int16_t osmode;
  int16_t pdmode;
  double pdsize;
  double pelevation;
  double pextmax[3];
  double pextmin[3];
  int16_t pickstyle;
  int16_t plimcheck;
  double plimmax[2];
  double plimmin[2];
  int16_t plinegen;
  double plinewid;
  int16_t psltscale;
  uint8_t proxyGraphicsLow;
  const DwgHandle* pucsname;
  double pucsorg[3];
  double pucsxdir[3];
  double pucsydir[3];
  int16_t qtextmode;
  int16_t regenmode;
  int16_t proxygraphics;
  int16_t shadedge;
  int16_t shadedif;
  double sketchinc;
  int16_t skpoly;
  double snapang;
  double snapbase[2];
  int16_t snapisopair;
  int16_t snapmode;
  int16_t snapstyle;
  double snapunit[2];
  int16_t splframe;
  int16_t splinesegs;
  int16_t splinetype;
  int16_t surftab1;
  int16_t surftab2;
  int16_t surftype;
  int16_t surfu;
  int16_t surfv;
  double viewTarget[3];
  /* A time is split into whole days and the milliseconds of the remaining part of a day, so it
     stays exact in integers. As one real number it is day + ms / 86400000.0; 43200000 ms adds 0.5. */
  int32_t tdcreateDay;
  int32_t tdcreateMs;
  /* The Days pairs are elapsed times, while the Day pairs are calendar dates counted in days. The
     split is the same, but converting an elapsed time to a calendar date gives nonsense. */
  int32_t tdindwgDays;
  int32_t tdindwgMs;
  int32_t tdupdateDay;
  int32_t tdupdateMs;
  int32_t tdusrtimerDays;
  int32_t tdusrtimerMs;
  double textsize;
  int16_t textQuality;
  const DwgHandle* textstyle;
  double thickness;
  int16_t tilemode;
  double tracewid;
  int16_t ucsFollow;
  int16_t ucsIconMode;
  const DwgHandle* ucsname;
  double ucsorg[3];
  double ucsxdir[3];
  double ucsydir[3];
  int16_t unitmode;
  int16_t useri1;
  int16_t useri2;
  int16_t useri3;
  int16_t useri4;
  int16_t useri5;
  double userr1;
  double userr2;
  double userr3;
  double userr4;
  double userr5;
  int16_t usrtimer;
  double viewctr[3];
  double viewdir[3];
  double viewsize;
  int16_t visretain;
  int16_t worldview;
  int16_t treedepth;
  int16_t r12Value1290;
  int16_t r12Value1589;
  double pinsbase[3];
  uint8_t reserved1312[16];
  int16_t dimazin;
  int16_t dimadec;
  int16_t dimfrac;
  /* The decimal separator is held as a character code, for example 46 for a point or 44 for a
     comma. */
  int16_t dimdsep;
  int16_t dimtmove;
  const DwgHandle* dimldrblk;
  double dimaltrnd;
  int16_t celweight;
  int16_t insunits;
  int32_t plotStyleType;
  const DwgHandle* plotStyle;
  const char* fingerprintguid;
  const char* versionguid;
  int16_t dimlwd;
  int16_t dimlwe;
  int16_t lwdisplay;
  int16_t dimlunit;
  const DwgHandle* pucsorthoref;
  int16_t pucsorthoview;
  const DwgHandle* pucsbase;
  double pucsorgtop[3];
  double pucsorgbottom[3];
  double pucsorgleft[3];
  double pucsorgright[3];
  double pucsorgfront[3];
  double pucsorgback[3];
  const DwgHandle* ucsorthoref;
  int16_t ucsorthoview;
  const DwgHandle* ucsbase;
  double ucsorgtop[3];
  double ucsorgbottom[3];
  double ucsorgleft[3];
  double ucsorgright[3];
  double ucsorgfront[3];
  double ucsorgback[3];
} HeaderVariablesRecord;


/* One entity as the entity, attribute and vertex functions hand it out.
 * The head is written for every type but 31; the tail that follows is the
 * one of the record's type, and a fill writes only the fields of its type,
 * so the other bytes of the union keep what they held. */
typedef struct DxfLineTail {
  /* The thickness and extrusion of the line are in the record's head, so drawing an extruded line
     needs both the head and this tail. */
  double start[3];
  double end[3];
} DxfLineTail;

typedef struct DxfPointTail {
  double point[3];
  double xAxisAngle;
} DxfPointTail;

typedef struct DxfCircleTail {
  /* The centre and radius come first here and in DxfArcTail. Keeping this common start lets code
     read those two members through either union member. */
  double centre[3];
  double radius;
} DxfCircleTail;

typedef struct DxfShapeTail {
  double insertion[3];
  double size;
  /* The number picks a shape within the shape file of the style, so it has no meaning without the
     style beside it. */
  int16_t shapeNumber;
  int16_t styleNumber;
  const DwgHandle* style;
  double rotation;
  double widthFactor;
  double oblique;
} DxfShapeTail;

typedef struct DxfTextTail {
  double insertion[3];
  double height;
  const char* text;
  double rotation;
  double widthFactor;
  double oblique;
  int16_t zero;
  int16_t generation;
  /* Justifications are one byte wide here but int16_t in the attribute tails. A text tail
     therefore cannot stand in for an attribute tail, although the first members look alike. */
  uint8_t hjust;
  uint8_t vjust;
  /* DXF gives this second point a meaning when hjust or vjust is not 0. For plain left, baseline
     text, the insertion point places the text. */
  double alignment[3];
  const DwgHandle* style;
} DxfTextTail;

typedef struct DxfArcTail {
  double centre[3];
  double radius;
  double startAngle;
  double endAngle;
} DxfArcTail;

typedef struct DxfCornersTail {
  /* DXF numbers the corners of traces and solids in a zigzag, so the outline runs 0, 1, 3, 2.
     Joining them as 0, 1, 2, 3 draws a bow tie. A triangle repeats its third corner as the fourth. */
  double corners[4][3];
} DxfCornersTail;

typedef struct DxfInsertTail {
  int16_t attribsFollow;
  const DwgHandle* block;
  double insertion[3];
  double scale[3];
  double rotation;
  /* Columns and rows describe a grid of copies of the block. With 3 columns and a columnSpacing of
     10, the copies lie at 0, 10 and 20 along the insert's own x axis, which the rotation then
     turns. */
  int16_t columns;
  int16_t rows;
  double columnSpacing;
  double rowSpacing;
  int16_t minsert;
  /* These are handles, not records. CDBGetFirstAttrib, given the insert's handle, and then
     CDBGetNextAttrib deliver the attributes as filled records. */
  const DwgHandle* firstAttrib;
  const DwgHandle* lastAttrib;
  const DwgHandle* seqend;
} DxfInsertTail;

typedef struct DxfAttdefTail {
  double insertion[3];
  double height;
  const char* value;
  /* The prompt sits between value and tag here, but DxfAttribTail has no prompt. Its tag therefore
     takes the fourth place and the later members shift, so an attribute read through the attdef
     member would give its tag as the prompt. */
  const char* prompt;
  const char* tag;
  int16_t flags;
  int16_t fieldLength;
  double rotation;
  double widthFactor;
  double oblique;
  int16_t zero;
  int16_t generation;
  int16_t hjust;
  int16_t vjust;
  double alignment[3];
  const DwgHandle* style;
} DxfAttdefTail;

typedef struct DxfAttribTail {
  double insertion[3];
  double height;
  const char* value;
  /* The tag links the attribute to the attribute definition with the same tag in the inserted
     block, while value is the text shown for this insert. */
  const char* tag;
  int16_t flags;
  int16_t fieldLength;
  double rotation;
  double widthFactor;
  double oblique;
  int16_t zero;
  int16_t generation;
  int16_t hjust;
  int16_t vjust;
  double alignment[3];
  const DwgHandle* style;
} DxfAttribTail;

typedef struct DxfPolylineTail {
  int16_t kind; /* 0 2D, 1 3D, 2 polygon mesh, 3 polyface mesh */
  int16_t hasVertices;
  double point[3];
  int16_t flags;
  double startWidth;
  double endWidth;
  /* For a polygon mesh (kind 2), m and n are the vertex counts in the two directions, so m = 4 and
     n = 3 describe 12 vertices. DXF uses the same pair for the vertex and face counts of a
     polyface mesh, so test kind before multiplying them. */
  int16_t m;
  int16_t n;
  int16_t mDensity;
  int16_t nDensity;
  int16_t curveType;
} DxfPolylineTail;

typedef struct DxfVertexTail {
  int16_t kind; /* 1 2D, 2 3D or mesh, 3 polyface vertex, 4 face record */
  double point[3];
  double startWidth;
  double endWidth;
  /* The bulge is the tangent of a quarter of the arc's included angle, for the segment from this
     vertex to the next. 0 is a straight segment, 1 a half circle and about 0.4142 a quarter
     circle; a negative value runs clockwise. */
  double bulge;
  int16_t flags;
  double tangent;
  /* In a face record these refer to the polyface vertices, counted from 1. A negative number hides
     the edge that starts at that vertex, and 0 means no corner. {1, 2, -3, 0} is thus a triangle
     whose edge from vertex 3 back to vertex 1 is hidden. Take the absolute value and subtract 1
     before indexing an array. */
  int16_t index[4];
} DxfVertexTail;

typedef struct DxfFaceTail {
  double corners[4][3];
  /* A bit mask with one bit per edge, the lowest bit for the edge from corner 0 to corner 1. The
     value 5 (1 + 4) hides the first and third edges. */
  int16_t invisibleEdges;
} DxfFaceTail;

typedef struct DxfEllipseTail {
  double centre[3];
  /* The vector runs from the centre to the end of the major axis, so its length is the larger
     radius. With (3, 4, 0) and a ratio of 0.5 the radii are 5 and 2.5. */
  double majorAxis[3];
  double ratio;
  /* These are parameters of the ellipse equation, in radians, and differ from the true angles
     unless the ratio is 1. A point is centre + cos(t) * majorAxis + sin(t) * minorAxis. */
  double startParameter;
  double endParameter;
} DxfEllipseTail;

typedef struct DxfRayTail {
  double base[3];
  /* This is a direction, not a second point. A RAY extends from the base one way and an XLINE both
     ways, so the shared tail needs the record's type to be drawn. */
  double direction[3];
} DxfRayTail;

typedef struct DxfDimensionTail {
  const char* text;
  /* The index is the group code less 10: points[0] is group 10 and points[3] is group 13. What a
     point stands for depends on dimensionType. */
  double points[7][3]; /* groups 10 to 16 */
  double leaderLength;
  double rotation;
  double horizontalDirection;
  /* For other kinds of dimension this keeps what the caller's record held before. Clear the record
     first or test dimensionType before using it. */
  double oblique; /* linear and aligned kinds only */
  double textRotation;
  /* The value is a kind from 0 to 6 plus 32, and an ordinate along X adds 64: 6 + 32 + 64 = 102.
     Comparing with 38 alone misses those; masking with 7 gives 6 for both. */
  int16_t dimensionType; /* 32 linear ... 38 ordinate, 102 ordinate X */
  int16_t flags;
  const DwgHandle* block;
  const DwgHandle* style;
  double measurement;
  int16_t attachment;
} DxfDimensionTail;

typedef struct DxfSplineTail {
  int16_t flags; /* 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear */
  int32_t degree;
  /* For a spline given by control points the knot count is controlCount + degree + 1, so a cubic
     with 4 control points has 8 knots. Code that evaluates the spline should check this before
     indexing. */
  int16_t knotCount;
  int16_t controlCount;
  int16_t fitCount;
  double fitTolerance;
  double controlTolerance;
  double startTangent[3];
  double endTangent[3];
  /* The points lie in one flat array: point i starts at element 3 * i. The pointer steps by
     doubles, so fitPoints + i is not point i. */
  const double* fitPoints;     /* fitCount points of 3 doubles */
  const double* controlPoints; /* controlCount points of 3 doubles */
  const double* weights;       /* controlCount doubles */
  const double* knots;         /* knotCount doubles */
  int16_t kind;                /* 1 control points, 2 fit points */
  int16_t weighted;
} DxfSplineTail;

typedef struct DxfMtextTail {
  double insertion[3];
  /* The vector carries the rotation of the text; within the text's plane, the vector (0, 1, 0)
     means a quarter turn. */
  double xAxis[3];
  double extrusion[3];
  double width;
  double height;
  const char* text;
  /* DXF numbers the nine anchor positions by rows from the top left. (attachment - 1) / 3 gives
     the row and (attachment - 1) % 3 the column, so 5 gives 1 and 1, the middle centre. */
  int16_t attachment;
  int16_t direction;
  const DwgHandle* style;
  uint8_t spacingStyle;
  double spacingFactor;
} DxfMtextTail;

typedef struct DxfLwpolylineTail {
  double unused;
  double elevation;
  double thickness;
  double constantWidth;
  int16_t flags; /* 1 closed, 128 linetype generation */
  /* Bulges and widths are parallel to the vertices but have counts of their own, bulgeCount and
     widthCount. Compare the index with those, not with vertexCount, before reading an element. */
  const double* bulges;
  const double* startWidths;
  const double* endWidths;
  int32_t zero;
  int32_t vertexCount;
  /* Vertex i is at elements 2 * i and 2 * i + 1. There is no z per vertex, since elevation gives
     the height of the whole polyline. */
  const double* vertices; /* x, y per vertex */
  int16_t bulgeCount;
  int16_t widthCount;
} DxfLwpolylineTail;

typedef struct DxfViewportTail {
  double centre[3];
  double width;
  double height;
  int16_t status;               /* 68 */
  int16_t id;                   /* 69 */
  /* Skip the -1 entries before using an element as a row index. The elements are row indexes, not
     handles, so CDBGetLayerTable cannot take them. */
  const int16_t* frozenLayers;  /* layer row indexes, -1 for a layer no row has */
  int16_t frozenCount;
  const DwgHandle* entityHeader; /* viewport entity header (R13/R14 drawings) */
  /* The height of the view in drawing units, while height above is the size on the paper. Their
     quotient is the scale: height 10 with viewHeight 200 shows the model at 1:20. */
  double viewHeight;
  double lensLength;
  double viewCentre[2];
  double snapBase[2];
  double snapSpacing[2];
  double gridSpacing[2];
  int16_t circleZoom;
  int32_t statusFlags; /* 90 */
  double target[3];
  double direction[3];
  const DwgHandle* clipBoundary;
  double twist;
  double frontClip;
  double backClip;
  double snapAngle;
  uint8_t renderMode;
  uint8_t ucsPerViewport;
  uint8_t ucsIcon;
  double ucsOrigin[3];
  double ucsXAxis[3];
  double ucsYAxis[3];
  double elevation;
  int16_t orthoType;
  const char* plotStyleSheet;
} DxfViewportTail;

typedef struct DxfLeaderTail {
  int16_t vertexCount;
  /* Vertex i starts at element 3 * i, so the array holds 3 * vertexCount doubles. */
  const double* vertices; /* vertexCount points of 3 doubles */
  int16_t pathType;
  double horizontalDirection[3];
  double normal[3];
  const DwgHandle* style;
  int16_t arrowhead;
  int16_t creation;
  int16_t hooklineDirection;
  int16_t hookline;
  double textHeight;
  double textWidth;
  int16_t colour;
} DxfLeaderTail;

typedef struct DxfToleranceTail {
  double insertion[3];
  double xAxis[3];
  double normal[3];
  const char* text;
  const DwgHandle* style;
} DxfToleranceTail;

/* The parameters of one line of a multiline at one vertex. */
typedef struct MlineLineParams {
  /* Test the count before touching the pointer; a loop from 0 to the count does this by itself,
     also for a negative count. In DXF the first value is the distance from the vertex along the
     miter, and the later ones are distances along the segment where the line starts and breaks. */
  int16_t segmentCount;
  double* segments; /* segmentCount doubles; none when the count is 0 or less */
  int16_t fillCount;
  double* fills;    /* fillCount area-fill parameters */
} MlineLineParams;

typedef struct MlineVertexRecord {
  double point[3];
  double direction[3];
  double miter[3];
  /* The length of this array is not stored here: it is lineCount in DxfMlineTail. A value is
     reached as vertices[v].lines[l].segments[s], with v below vertexCount, l below lineCount and s
     below that line's segmentCount. */
  MlineLineParams* lines; /* one per line of the style */
} MlineVertexRecord;

typedef struct DxfMlineTail {
  double scale;
  int16_t justification;
  int16_t flags;
  double start[3];
  int16_t vertexCount;
  int16_t lineCount;
  const MlineVertexRecord* vertices;
  const DwgHandle* style;
} DxfMlineTail;

/* Hatch boundaries, edges and pattern lines, in the drawing's memory and
 * read-only for the caller. */
typedef struct HatchLineEdge {
  /* Edge coordinates are two-dimensional, in the plane of the hatch. The elevation of DxfHatchTail
     and the extrusion of the record's head place them in space. */
  double start[2];
  double end[2];
} HatchLineEdge;

typedef struct HatchArcEdge {
  double centre[2];
  double radius;
  double startAngle;
  double endAngle;
  int16_t counterClockwise;
} HatchArcEdge;

typedef struct HatchEllipseEdge {
  double centre[2];
  double majorAxis[2]; /* relative to the centre */
  double ratio;
  double startAngle;
  double endAngle;
  int16_t counterClockwise;
} HatchEllipseEdge;

typedef struct HatchSplineEdge {
  int32_t degree;
  /* A spline edge without weights has equal weight at its control points, so test the pointer
     before reading an element. */
  int16_t rational;
  int16_t periodic;
  int32_t knotCount;
  int32_t controlCount;
  double* knots;
  double* controlPoints; /* x, y per control point */
  double* weights;       /* one per control point, or none */
} HatchSplineEdge;

typedef struct HatchEdgeRecord {
  /* The type must be read first, since the pointers of the union share the same storage. Following
     arc when the type is 1 would read the line's end point as the arc's radius and start angle. */
  uint8_t type; /* 1 line, 2 circular arc, 3 elliptic arc, 4 spline */
  union {
    void* data;
    HatchLineEdge* line;
    HatchArcEdge* arc;
    HatchEllipseEdge* ellipse;
    HatchSplineEdge* spline;
  } edge;
} HatchEdgeRecord;

typedef struct HatchPolylinePathRecord {
  /* This flag, not the bulges pointer, says whether the array may be read. Without bulges the
     segments are straight. */
  int16_t hasBulges;
  int16_t closed;
  int32_t vertexCount;
  double* vertices; /* x, y per vertex */
  double* bulges;   /* one per vertex; read only when hasBulges is set */
} HatchPolylinePathRecord;

typedef struct HatchSourceReference {
  int16_t code;
  /* Here the handle is held by value, unlike the handle pointers in the entity tails. A copy of
     this struct stays usable after the drawing is closed. */
  DwgHandle handle;
} HatchSourceReference;

typedef struct HatchBoundaryPath {
  /* Test the bits, not the whole value: 6 is a derived polyline path, which flags == 2 would miss.
     Bit 2 also chooses the union member. When it is set, path points to one polyline record;
     otherwise it points to edgeCount edges. */
  int16_t flags; /* 2 polyline path, 4 derived */
  int32_t edgeCount;
  int16_t sourceCount;
  union {
    void* data;
    HatchPolylinePathRecord* polyline; /* flag 2 set */
    HatchEdgeRecord* edges;            /* edgeCount edges */
  } path;
  HatchSourceReference* sources; /* sourceCount references, or none */
} HatchBoundaryPath;

typedef struct HatchPatternLineRecord {
  double angle;
  double base[2];
  /* The displacement from one line of the family to the next, not a distance. Line k starts at
     base + k * offset, so a part along the line staggers the dashes of neighbouring lines. */
  double offset[2];
  int32_t dashCount;
  /* A positive length is a dash, a negative one a gap and 0 a dot. A dashCount of 0 means an
     unbroken line. */
  double* dashes;
} HatchPatternLineRecord;

typedef struct DxfHatchTail {
  double unused;
  double elevation;
  const char* patternName;
  int16_t solidFill;
  int16_t associative;
  /* Read the count before the pointer. For a count of 0 or less, paths keeps the caller's old
     content, which may be a stale pointer from an earlier entity. The same care applies to
     patternLineCount and patternLines, where the test is for 0. */
  int32_t pathCount;
  const HatchBoundaryPath* paths; /* written only when pathCount > 0 */
  int16_t style;
  int16_t patternType;
  double patternAngle;
  double patternScale;
  int16_t patternLineCount;
  const HatchPatternLineRecord* patternLines; /* written only when the count is not 0 */
  double pixelSize;
  int16_t seedCount;
  const double* seeds; /* x, y per seed point */
} DxfHatchTail;

typedef struct DxfEntityRecord {
  /* Read this first: it selects the union member, and for type 31 the rest of the head is not
     filled. Reusing one record for a whole walk is fine as long as the fields of another type are
     not read. */
  int16_t type;
  int16_t typeHigh; /* 0 in records of type 31 */
  const DwgHandle* handle;
  const DwgHandle* layer;
  const DwgHandle* linetype;
  double elevation;
  double thickness;
  /* BYLAYER and BYBLOCK are references, not colours. For 256, look up the layer by its handle with
     CDBGetLayerTable and use the absolute value of its colour, because the sign there tells
     whether the layer is on. */
  int16_t colour; /* 0 BYBLOCK, 1-255, 256 BYLAYER, -1 none given */
  /* This factor multiplies the drawing-wide ltscale of the header variables. With 0.5 here and an
     ltscale of 10, the dashes are drawn at 5 times their defined length. */
  double linetypeScale;
  int16_t space; /* 0 model space, 1 paper space, 2 block */
  double extrusion[3];
  int32_t hasEed;
  int16_t invisible;
  const DwgHandle* owner;
  int16_t lineweight;
  /* The union has no name, so its members are reached directly, as in record.line. It is as large
     as its largest member, not necessarily 344 bytes: with 8-byte pointers and doubles the
     viewport tail takes 352. Copy records by assignment or sizeof. A longer tail can change the
     record's size and requires callers to be rebuilt. */
  union {
    DxfLineTail line;            /* 1 */
    DxfPointTail point;          /* 2 */
    DxfCircleTail circle;        /* 3 */
    DxfShapeTail shape;          /* 4 */
    DxfTextTail text;            /* 5 */
    DxfArcTail arc;              /* 6 */
    DxfCornersTail trace;        /* 7 */
    DxfCornersTail solid;        /* 8 */
    DxfInsertTail insert;        /* 9 */
    DxfAttdefTail attdef;        /* 10 */
    DxfAttribTail attrib;        /* 11 */
    DxfPolylineTail polyline;    /* 12 */
    DxfVertexTail vertex;        /* 13 */
    DxfFaceTail face;            /* 14 */
    DxfDimensionTail dimension;  /* 15 */
    DxfViewportTail viewport;    /* 16 */
    DxfEllipseTail ellipse;      /* 17 */
    DxfSplineTail spline;        /* 18 */
    DxfRayTail ray;              /* 19 RAY, 20 XLINE */
    DxfMtextTail mtext;          /* 21 */
    DxfLeaderTail leader;        /* 22 */
    DxfToleranceTail tolerance;  /* 23 */
    DxfMlineTail mline;          /* 24 */
    DxfLwpolylineTail lwpolyline; /* 25 */
    DxfHatchTail hatch;          /* 26 */
    unsigned char tailBytes[344];
  };
} DxfEntityRecord;

/* A block as the block cursor hands it out. */
typedef struct BlockHeaderRecord {
  const DwgHandle* handle;
  /* Test the first character, not the pointer, to learn whether the block has an external
     reference. The path is upper-cased, so it may not open as it stands on a file system that
     distinguishes case. */
  const char* xrefPath; /* upper-cased copy, "" when none */
  const char* name;
  const char* name2;
  int16_t flags;
  /* The point of the block that lands on an insert's insertion point. Subtract it from the block's
     coordinates before scaling and rotating them. */
  double basePoint[3];
} BlockHeaderRecord;

/* A layer row. */
typedef struct LayerTableRecord {
  const char* name;
  const DwgHandle* handle;
  uint8_t flags;
  /* -7 is colour 7 on a layer that is off. Take the absolute value before using it as a colour
     index. */
  int16_t colour; /* negative when the layer is off */
  const DwgHandle* linetype;
  int16_t lineweight;
  const DwgHandle* plotStyle;
  int16_t plotFlag;
} LayerTableRecord;

/* A named block (the spaces are not in the block table). */
typedef struct BlockTableRecord {
  const char* name;
  const DwgHandle* handle;
  int16_t flags;
} BlockTableRecord;

/* One dash of a linetype, in the drawing's memory. */
typedef struct LinetypeDashElement {
  /* The sign tells the kind of element: positive for a dash, negative for a gap, 0 for a dot. */
  double length;
  int16_t shapeNumber;
  double scale;
  double rotation;
  double offsetX;
  double offsetY;
  int16_t flags;
  /* Fetch the row through one of these two functions before following the pointer; an element
     reached otherwise need not have it set. */
  const DwgHandle* style; /* written by CDBLtypeTableGet and CDBGetLtypeTable */
} LinetypeDashElement;

typedef struct LinetypeTableRecord {
  const char* name;
  const DwgHandle* handle;
  uint8_t flags;
  const char* description;
  int16_t alignment;
  int16_t dashCount;
  /* The length of one repeat, that is, the sum of the absolute dash lengths: 0.5, -0.25, 0 and
     -0.25 give 1.0. */
  double patternLength;
  /* The array is not a copy and is not const. Writing to it changes the drawing's own data, and it
     must not be freed by the caller. */
  LinetypeDashElement* dashes;
} LinetypeTableRecord;

typedef struct StyleTableRecord {
  const char* name;
  const DwgHandle* handle;
  uint8_t flags;
  /* A height of 0 means the style does not fix the height, so it is not a size to draw with. */
  double fixedHeight;
  double widthFactor;
  double obliqueAngle;
  uint8_t generationFlags;
  double lastHeight;
  const char* fontFile;
  const char* bigFontFile;
} StyleTableRecord;

typedef struct AppidTableRecord {
  const char* name;
  const DwgHandle* handle;
  uint8_t flags;
} AppidTableRecord;

typedef struct UcsTableRecord {
  const char* name;
  const DwgHandle* handle;
  uint8_t flags; /* always 0 */
  double origin[3];
  /* The two axes determine the third: the z axis is the cross product of xAxis and yAxis. */
  double xAxis[3];
  double yAxis[3];
  double elevation;
} UcsTableRecord;

typedef struct ViewTableRecord {
  const char* name;
  const DwgHandle* handle;
  uint8_t flags;
  double height;
  double width;
  double centre[2];
  double target[3];
  /* The direction runs from the target towards the viewer, so the camera is at target + direction. */
  double direction[3];
  double lensLength;
  double frontClip;
  double backClip;
  double twist;
  int16_t viewMode;
  /* Test this before using the UCS fields below, which describe the view's own system. */
  uint8_t hasUcs; /* 1 when the view has a UCS of its own */
  double ucsOrigin[3];
  double ucsXAxis[3];
  double ucsYAxis[3];
  double ucsElevation;
  uint8_t orthoType;
} ViewTableRecord;

typedef struct VportTableRecord {
  /* Not a unique key: DXF gives the tiled viewports of one configuration the same name, so tell
     rows apart by handle or index. */
  const char* name;
  const DwgHandle* handle;
  uint8_t flags; /* always 0 */
  /* The corners are fractions of the display area, from 0 to 1. A viewport filling the right half
     runs from (0.5, 0) to (1, 1). */
  double lowerLeft[2];
  double upperRight[2];
  double centre[2];
  double snapBase[2];
  double snapSpacing[2];
  double gridSpacing[2];
  double direction[3];
  double target[3];
  double height;
  /* Width divided by height. The width of the view is height * aspectRatio, so 10 with a ratio of
     1.5 is 15 wide. */
  double aspectRatio;
  double lensLength;
  double frontClip;
  double backClip;
  double snapRotation;
  double twist;
  int16_t zero1;
  int16_t zero2;
  int16_t viewMode;
  int16_t circleZoom;
  int16_t fastZoom;
  int16_t ucsIcon;
  int16_t snapOn;
  int16_t gridOn;
  int16_t snapStyle;
  int16_t snapIsopair;
  int16_t renderMode;
  double ucsPerViewport;
  double ucsOrigin[3];
  double ucsXAxis[3];
  double ucsYAxis[3];
  uint8_t orthoType;
  double elevation;
} VportTableRecord;

typedef struct DimStyleTableRecord {
  const char* name;
  const DwgHandle* handle;
  uint8_t flags; /* always 0 */
  const char* dimpost;
  const char* dimapost;
  const char* dimblk;
  const char* dimblk1;
  const char* dimblk2;
  /* dimscale multiplies the sizes, such as dimasz and dimtxt, but not measured distances. An arrow
     size of 2.5 with a dimscale of 20 is drawn 50 units long. */
  double dimscale, dimasz, dimexo, dimdli, dimexe, dimrnd, dimdle, dimtp, dimtm, dimtxt, dimcen,
      dimtsz, dimaltf, dimlfac, dimtvp, dimtfac, dimgap;
  /* Several of these switches are int16_t here but uint8_t in HeaderVariablesRecord, among them
     dimtol, dimlim and dimalt. Copy between the two records field by field; a block copy would
     misplace values. */
  int16_t dimtol, dimlim, dimtih, dimtoh, dimse1, dimse2, dimtad, dimzin, dimalt, dimaltd, dimtofl,
      dimsah, dimtix, dimsoxd, dimclrd, dimclre, dimclrt, dimunit, dimdec, dimtdec, dimaltu,
      dimalttd;
  const DwgHandle* dimtxsty;
  int16_t dimaunit, dimjust, dimsd1, dimsd2, dimtolj, dimtzin, dimaltz, dimalttz;
  uint8_t dimatfit;
  int16_t dimupt, dimfrac, dimlunit, dimdsep, dimtmove, dimlwd, dimlwe;
} DimStyleTableRecord;

/* One line of a multiline style, in the drawing's memory. */
typedef struct MlineStyleElement {
  double offset;
  int16_t colour;
  /* Check for -1 before using it as a row index. This is an index, unlike the linetype of an
     entity or layer, which is a handle. */
  int16_t linetypeIndex; /* linetype row index, -1 when the name names none */
  int32_t reserved;
} MlineStyleElement;

typedef struct MlineStyleTableRecord {
  const char* name;
  const DwgHandle* handle;
  double startAngle;
  double endAngle;
  int16_t flags;
  int16_t fillColour;
  const char* description;
  int32_t zero[3];
  int16_t elementCount;
  /* The elements correspond to the lines of a multiline that uses this style, so element l goes
     with lines[l] at a vertex. */
  const MlineStyleElement* elements;
} MlineStyleTableRecord;

typedef struct LayoutTableRecord {
  const char* name;
  const DwgHandle* handle;
  int16_t plotLayoutFlags;
  /* The order is left, right, top, bottom. The printable width is paperWidth - leftMargin -
     rightMargin, before any plot rotation. */
  double leftMargin;
  double rightMargin;
  double topMargin;
  double bottomMargin;
  double paperWidth;
  double paperHeight;
  double plotOrigin[2];
  double windowLowerLeft[2];
  const char* pageSetupName;
  const char* printerName;
  const char* paperSize;
  const char* plotView;
  const char* styleSheet;
  int16_t paperUnits;
  int16_t plotRotation;
  int16_t plotType;
  int16_t scaleType;
  /* The plot scale is the numerator over the denominator, paper units per drawing unit: 1 and 50
     mean 1:50. Guard against a zero denominator before dividing. */
  double scaleNumerator;
  double scaleDenominator;
  double elevation;
  double scaleFactor;
  double paperImageOrigin[2];
  double insertionBase[3];
  /* Minimum precedes maximum in this record, for limits and extents alike, the reverse of the
     order in HeaderVariablesRecord. */
  double limitsMin[2];
  double limitsMax[2];
  double ucsOrigin[3];
  double ucsXAxis[3];
  double ucsYAxis[3];
  double extentsMin[3];
  double extentsMax[3];
  int16_t tabOrder;
  int16_t ucsOrthoType;
  int16_t layoutFlags;
  /* The block that holds the layout's entities. CDBEntityCount and CDBFirstEntity take a block
     handle of this kind. */
  const DwgHandle* paperSpaceBlock;
  const DwgHandle* lastViewport;
  const DwgHandle* ucs;
  const DwgHandle* baseUcs;
} LayoutTableRecord;

/* One item of an entity's extended data. */
typedef struct EedRecord {
  /* The group tells which member of the union holds the item; reading another member reinterprets
     the same bytes. */
  int16_t group;
  /* Six bytes after the two of group bring the union to offset 8, where its doubles are aligned
     without hidden padding. */
  uint8_t zero[6];
  union {
    /* The text is stored in the record itself, so it outlasts the drawing, unlike the text
       pointers of other records. The next fill of the same record overwrites it. */
    char text[256];
    struct {
      /* The length comes first, and the bytes after it may include zeros, so string functions
         cannot measure them. The 2 bytes of count and the 254 of data together match the 256 of
         the other large members. */
      int16_t count;
      uint8_t bytes[254];
    } binary;
    double point[3];
    double real;
    int16_t int16Value;
    int32_t int32Value;
    uint8_t raw[256];
  } value;
} EedRecord;

/* Opening, closing and results. */
TOLVEX_API int32_t CDBStartFileReading(const char* path);
/* This ends the validity of the pointers handed out for the slot. Copy the handles and texts that
   must live longer before calling it. A record filled earlier still holds its numbers, but its
   pointers dangle. */
TOLVEX_API int32_t CDBEndOperation(int32_t slot);
/* No length is passed, unlike the message functions below, so providing enough room is entirely up
   to the caller. */
TOLVEX_API int32_t CDBGetDrawingVersion(int32_t slot, char* buffer);
/* This and CDBGetLastErrorMsg take no slot, so they can be asked when opening failed and there is
   no drawing. CDBGetErrorNumber and CDBGetError ask about one drawing. */
TOLVEX_API int32_t CDBGetLastError(void);
TOLVEX_API int32_t CDBGetLastErrorMsg(char* buffer, int32_t length);
TOLVEX_API int32_t CDBGetError(int32_t slot, char* buffer, int32_t length);
TOLVEX_API int32_t CDBGetErrorNumber(int32_t slot);
TOLVEX_API int32_t CDBGetErrorMessage(int32_t code, char* buffer, int32_t length);
TOLVEX_API int32_t CDBSetProgressCallback(CdbProgressCallback callback);
/* The callback is not tied to a slot, so it must be in place before CDBStartFileReading to be
   asked during that read. Returning 0 lets the read go on. */
TOLVEX_API int32_t CDBSetErrorCallback(CdbErrorCallback callback);
TOLVEX_API int32_t CDBAbortRead(void);

/* Blocks, entities, attributes and vertices. */
TOLVEX_API int32_t CDBGetFirstBlock(int32_t slot, BlockHeaderRecord* record);
/* The call carries no iterator, so the position is kept by the library for the slot. Start with
   CDBGetFirstBlock, and do not nest two block walks over one slot. */
TOLVEX_API int32_t CDBGetNextBlock(int32_t slot, BlockHeaderRecord* record);
TOLVEX_API int32_t CDBGetCurrentBlock(int32_t slot, BlockHeaderRecord* record);
TOLVEX_API int32_t CDBBlockTableFindHandle(int32_t slot, const char* name, const DwgHandle** out);
TOLVEX_API int32_t CDBEntityCount(int32_t slot, const DwgHandle* block, int32_t* count);
TOLVEX_API int32_t CDBFirstEntity(int32_t slot, const DwgHandle* block, const DwgHandle** out);
/* This continues the walk that CDBFirstEntity began in a block and hands out a handle alone;
   CDBGetCurrentEntity then fills the record for the entity reached. */
TOLVEX_API int32_t CDBNextEntity(int32_t slot, const DwgHandle** out);
TOLVEX_API int32_t CDBGetCurrentEntity(int32_t slot, DxfEntityRecord* record);
TOLVEX_API int32_t CDBGetNextEntity(int32_t slot, int32_t unused, DxfEntityRecord* record);
TOLVEX_API int32_t CDBGotoEntity(int32_t slot, const DwgHandle* handle);
TOLVEX_API int32_t CDBGetEntity(int32_t slot, const DwgHandle* handle, DxfEntityRecord* record);
TOLVEX_API int32_t CDBGetFirstAttrib(int32_t slot, const DwgHandle* insert, DxfEntityRecord* record);
/* The insert is named just once, in CDBGetFirstAttrib, so that call must come first. The vertex
   pair below works the same way with its polyline. */
TOLVEX_API int32_t CDBGetNextAttrib(int32_t slot, DxfEntityRecord* record);
TOLVEX_API int32_t CDBGetFirstVertex(int32_t slot, const DwgHandle* polyline, DxfEntityRecord* record);
TOLVEX_API int32_t CDBGetNextVertex(int32_t slot, DxfEntityRecord* record);

/* Extended data of the current entity. */
TOLVEX_API int32_t CDBGetFirstEedAppid(int32_t slot, EedRecord* record);
/* Extended data is walked in two levels: the application names outside and, for the current name,
   the data items inside with the two functions below. Both depend on the current entity, so finish
   them before moving to another one. */
TOLVEX_API int32_t CDBGetNextEedAppid(int32_t slot, EedRecord* record);
TOLVEX_API int32_t CDBGetFirstEedData(int32_t slot, EedRecord* record);
TOLVEX_API int32_t CDBGetNextEedData(int32_t slot, EedRecord* record);

/* Table rows: counts, rows by index and rows by handle. */
TOLVEX_API int32_t CDBBlockTableCount(int32_t slot);
/* The return value is the sole channel for both the count and a failure, so check for a negative
   result before using it as a loop bound. */
TOLVEX_API int32_t CDBLayerTableCount(int32_t slot);
TOLVEX_API int32_t CDBLineTypeTableCount(int32_t slot);
TOLVEX_API int32_t CDBStyleTableCount(int32_t slot);
TOLVEX_API int32_t CDBVportTableCount(int32_t slot);
TOLVEX_API int32_t CDBViewTableCount(int32_t slot);
TOLVEX_API int32_t CDBUCSTableCount(int32_t slot);
TOLVEX_API int32_t CDBAppidTableCount(int32_t slot);
TOLVEX_API int32_t CDBDimStyleTableCount(int32_t slot);
TOLVEX_API int32_t CDBMLineStyleTableCount(int32_t slot);
TOLVEX_API int32_t CDBLayOutTableCount(int32_t slot);
/* Rows can be fetched by index, for going through a table, or by handle, for following a reference
   from an entity or another row. Both forms fill the same record type. */
TOLVEX_API int32_t CDBBlockTableGet(int32_t slot, int32_t index, BlockTableRecord* record);
TOLVEX_API int32_t CDBLayerTableGet(int32_t slot, int32_t index, LayerTableRecord* record);
TOLVEX_API int32_t CDBLtypeTableGet(int32_t slot, int32_t index, LinetypeTableRecord* record);
TOLVEX_API int32_t CDBStyleTableGet(int32_t slot, int32_t index, StyleTableRecord* record);
TOLVEX_API int32_t CDBUcsTableGet(int32_t slot, int32_t index, UcsTableRecord* record);
TOLVEX_API int32_t CDBAppidTableGet(int32_t slot, int32_t index, AppidTableRecord* record);
TOLVEX_API int32_t CDBGetBlockTable(int32_t slot, const DwgHandle* handle, BlockTableRecord* record);
TOLVEX_API int32_t CDBGetLayerTable(int32_t slot, const DwgHandle* handle, LayerTableRecord* record);
TOLVEX_API int32_t CDBGetLtypeTable(int32_t slot, const DwgHandle* handle, LinetypeTableRecord* record);
TOLVEX_API int32_t CDBGetStyleTable(int32_t slot, const DwgHandle* handle, StyleTableRecord* record);
TOLVEX_API int32_t CDBGetUcsTable(int32_t slot, const DwgHandle* handle, UcsTableRecord* record);
TOLVEX_API int32_t CDBGetAppidTable(int32_t slot, const DwgHandle* handle, AppidTableRecord* record);
TOLVEX_API int32_t CDBViewTableGet(int32_t slot, int32_t index, ViewTableRecord* record);
TOLVEX_API int32_t CDBGetViewTable(int32_t slot, const DwgHandle* handle, ViewTableRecord* record);
TOLVEX_API int32_t CDBVportTableGet(int32_t slot, int32_t index, VportTableRecord* record);
TOLVEX_API int32_t CDBGetVportTable(int32_t slot, const DwgHandle* handle, VportTableRecord* record);
TOLVEX_API int32_t CDBDimStyleTableGet(int32_t slot, int32_t index, DimStyleTableRecord* record);
TOLVEX_API int32_t CDBGetDimStyleTable(int32_t slot, const DwgHandle* handle, DimStyleTableRecord* record);
TOLVEX_API int32_t CDBMlineTableGet(int32_t slot, int32_t index, MlineStyleTableRecord* record);
TOLVEX_API int32_t CDBGetMlineTable(int32_t slot, const DwgHandle* handle, MlineStyleTableRecord* record);
/* Layout rows are fetched by index alone; there is no counterpart here that takes a handle. */
TOLVEX_API int32_t CDBLayOutTableGet(int32_t slot, int32_t index, LayoutTableRecord* record);
/* The index comes back through the pointer and the return value is free for the result code,
   whereas CDBGetTableIndex returns its index directly. */
TOLVEX_API int32_t CDBBlockTableFind(int32_t slot, const char* name, int32_t* index);
TOLVEX_API int32_t CDBGetTableIndex(int32_t slot, const DwgHandle* handle);

/* Header variables. */
TOLVEX_API int32_t CDBGetAllVariables(int32_t slot, HeaderVariablesRecord* record);

#ifdef __cplusplus
}
#endif

#endif
