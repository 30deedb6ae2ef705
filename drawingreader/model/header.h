// The drawing's header variables with their initial values, and the copy
// into the caller's HeaderVariablesRecord.
#pragma once

#include <cstdint>

#include "drawingreader/model/common.h"

namespace tolvex {

// Holds the header variables of one drawing as plain public members, next to handles, entry names
// and header values that stay with the drawing. The constructor calls InitHeaderDefaults, and the
// rows in header_fields.cpp describe most members by place, initial value, DXF name and DWG step,
// so that they can be filled row by row. FillHeaderVariables is const and copies into the caller's
// record, leaving this object as it was. A new variable therefore needs a member here, a row in
// that list and, if it is handed out, a member of the same name in HeaderVariablesRecord.
class HeaderVariables {
 public:
  // The member initializers run before this body, so InitHeaderDefaults starts here from zeros,
  // nulls and the few values given below. On a later direct call they do not run again, and it
  // starts from whatever the object then holds.
  HeaderVariables() { InitHeaderDefaults(); }
  void InitHeaderDefaults();
  // Copies the name of a DWG code-page number; unknown numbers change
  // nothing.
  void SetCodePageName(int16_t number);
  // 0, or -421 for a null record.
  int32_t FillHeaderVariables(HeaderVariablesRecord* record, uint32_t versionWord) const;

  // Room for six characters and the closing null, which is the length of a DWG version string such
  // as AC1015.
  char versionString[7] = {};
  int32_t versionCode = 0;  // DXF: 12, 13, 14, 15
  int16_t codePageNumber = 30;
  char codePageName[16] = {};
  int16_t celweightIndex = 29;

  // Table (control object) handles.
  DwgHandle blockTableHandle{}, layerTableHandle{}, styleTableHandle{}, linetypeTableHandle{},
      viewTableHandle{}, ucsTableHandle{}, vportTableHandle{}, appidTableHandle{},
      dimstyleTableHandle{}, vpEntityHeaderTableHandle{};
  // Dictionary handles.
  DwgHandle groupDictionaryHandle{}, mlineStyleDictionaryHandle{}, namedObjectsHandle{},
      layoutDictionaryHandle{}, plotSettingsDictionaryHandle{}, plotStyleDictionaryHandle{};
  // Block records and the reserved linetypes.
  DwgHandle paperSpaceBlockHandle{}, modelSpaceBlockHandle{};
  DwgHandle bylayerLinetypeHandle{}, byblockLinetypeHandle{}, continuousLinetypeHandle{};
  // Names of the current entries as a DXF HEADER gives them.
  const char* clayerName = nullptr;
  // The DXF text of $TEXTSTYLE lands here, while a DWG fills the handle textstyle instead, so
  // after a DXF read the name still has to be matched to a table entry. The pointer is plain and
  // the class has no destructor, so the text must outlive this object.
  const char* textstyleName = nullptr;
  const char* celtypeName = nullptr;
  const char* dimstyleName = nullptr;
  const char* cmlstyleName = nullptr;
  const char* dimtxstyName = nullptr;
  const char* ucsnameName = nullptr;
  const char* pucsnameName = nullptr;
  const char* ucsbaseName = nullptr;
  const char* pucsbaseName = nullptr;
  const char* ucsorthorefName = nullptr;
  const char* pucsorthorefName = nullptr;
  const char* dimldrblkName = nullptr;

  // Values that open a DWG R13+ header, kept for writing.
  double r13Doubles[4] = {};
  const char* r13Texts[4] = {};
  int32_t r13Longs[2] = {};
  // Values of the DWG R2000 header kept for writing.
  int32_t r2000Longs[3] = {};
  // Each element has its own row in the field list, because an integer coding there fills exactly
  // one value. The fourteen rows are the last R2000 steps, 230 to 243.
  int16_t r2000Shorts[14] = {};
  int16_t r2000Short = 0;

  // The variables of the record.
  double angbase{};
  uint8_t angdir{};
  uint8_t attdia{};
  int16_t attmode{};
  uint8_t attreq{};
  int16_t aunits{};
  int16_t auprec{};
  int8_t axisMode{};
  double axisUnit[2]{};
  double backClip{};
  uint8_t blipmode{};
  int16_t cecolor{};
  double celtscale{};
  DwgHandle celtype{};
  double chamfera{};
  double chamferb{};
  double chamferc{};
  double chamferd{};
  DwgHandle clayer{};
  int16_t cmljust{};
  DwgHandle cmlstyle{};
  double cmlscale{};
  int16_t coords{};
  uint8_t delobj{};
  uint8_t dimalt{};
  int16_t dimaltd{};
  int16_t dimalttd{};
  double dimaltf{};
  int16_t dimaltu{};
  int16_t dimaltz{};
  int16_t dimalttz{};
  const char* dimapost{};
  uint8_t dimaso{};
  double dimasz{};
  const char* dimblk{};
  const char* dimblk1{};
  const char* dimblk2{};
  double dimcen{};
  int16_t dimclrd{};
  int16_t dimclre{};
  int16_t dimclrt{};
  int16_t dimdec{};
  int16_t dimtdec{};
  double dimdle{};
  double dimdli{};
  double dimexe{};
  double dimexo{};
  // Two DXF names lead here, $DIMFIT and $DIMATFIT, so the one read later in a file decides the
  // value.
  int16_t dimfit{};
  double dimgap{};
  int16_t dimjust{};
  double dimlfac{};
  uint8_t dimlim{};
  const char* dimpost{};
  double dimrnd{};
  int8_t dimsah{};
  double dimscale{};
  uint8_t dimsd1{};
  uint8_t dimsd2{};
  uint8_t dimse1{};
  uint8_t dimse2{};
  uint8_t dimsho{};
  int8_t dimsah2{};
  uint8_t dimsoxd{};
  DwgHandle dimstyle{};
  int16_t dimtad{};
  double dimtfac{};
  uint8_t dimtih{};
  uint8_t dimtix{};
  double dimtm{};
  uint8_t dimtofl{};
  uint8_t dimtoh{};
  uint8_t dimtol{};
  int16_t dimtolj{};
  double dimtp{};
  double dimtsz{};
  double dimtvp{};
  double dimtxt{};
  DwgHandle dimtxsty{};
  uint8_t dimupt{};
  // Has a DWG step only in the R13 form. The R2000 form carries dimlunit and dimfrac, which R13
  // lacks.
  int16_t dimunit{};
  int16_t dimaunit{};
  int16_t dimzin{};
  int16_t dimtzin{};
  int8_t dispsilh{};
  int16_t dragmode{};
  double elevation{};
  // Starts at -1e20 while extmin starts at 1e20, an inverted and so empty box. Taking minimum and
  // maximum with a first point then yields that point: for x = 3, min(1e20, 3) and max(-1e20, 3)
  // are both 3.
  double extmax[3]{};
  double extmin[3]{};
  double facetres{};
  int16_t fastzoom{};
  double filletrad{};
  int8_t fillmode{};
  double frontClip{};
  int16_t gridmode{};
  double gridunit[2]{};
  int8_t handling{};
  DwgHandle handseed{};
  double insbase[3]{};
  int16_t isolines{};
  double viewLensLength{};
  int8_t limcheck{};
  double limmax[2]{};
  double limmin[2]{};
  double ltscale{};
  int16_t lunits{};
  int16_t luprec{};
  int16_t maxactvp{};
  const char* menu{};
  int8_t mirrtext{};
  int8_t orthomode{};
  int16_t osmode{};
  int16_t pdmode{};
  double pdsize{};
  double pelevation{};
  double pextmax[3]{};
  double pextmin[3]{};
  int16_t pickstyle{};
  int8_t plimcheck{};
  double plimmax[2]{};
  double plimmin[2]{};
  int8_t plinegen{};
  double plinewid{};
  int8_t psltscale{};
  DwgHandle pucsname{};
  double pucsorg[3]{};
  double pucsxdir[3]{};
  double pucsydir[3]{};
  int8_t qtextmode{};
  int8_t regenmode{};
  int16_t proxygraphics{};
  int16_t shadedge{};
  int16_t shadedif{};
  double sketchinc{};
  int8_t skpoly{};
  double snapang{};
  double snapbase[2]{};
  int16_t snapisopair{};
  int16_t snapmode{};
  int16_t snapstyle{};
  double snapunit[2]{};
  int8_t splframe{};
  int16_t splinesegs{};
  int16_t splinetype{};
  int16_t surftab1{};
  int16_t surftab2{};
  int16_t surftype{};
  int16_t surfu{};
  int16_t surfv{};
  double viewTarget[3]{};
  // A date is kept as two integers. One DXF value, $TDCREATE, supplies both this day count and
  // tdcreateMs, whereas the DWG forms read them in two consecutive steps.
  int32_t tdcreateDay{};
  int32_t tdcreateMs{};
  int32_t tdindwgDays{};
  int32_t tdindwgMs{};
  int32_t tdupdateDay{};
  int32_t tdupdateMs{};
  int32_t tdusrtimerDays{};
  int32_t tdusrtimerMs{};
  double textsize{};
  int16_t textQuality{};
  DwgHandle textstyle{};
  double thickness{};
  int8_t tilemode{};
  double tracewid{};
  int16_t ucsFollow{};
  int16_t ucsIconMode{};
  DwgHandle ucsname{};
  double ucsorg[3]{};
  double ucsxdir[3]{};
  double ucsydir[3]{};
  int16_t unitmode{};
  int16_t useri1{};
  int16_t useri2{};
  int16_t useri3{};
  int16_t useri4{};
  int16_t useri5{};
  double userr1{};
  double userr2{};
  double userr3{};
  double userr4{};
  double userr5{};
  double viewctr[3]{};
  double viewdir[3]{};
  double viewsize{};
  int8_t visretain{};
  int8_t worldview{};
  int16_t treedepth{};
  // Known only by its offset 1290 in the R12 header. It has no DXF name and no step in the later
  // DWG forms.
  int16_t r12Value1290{};
  int16_t r12Value1589{};
  double pinsbase[3]{};
  int16_t dimazin{};
  int16_t dimadec{};
  int16_t dimfrac{};
  int16_t dimdsep{};
  int16_t dimtmove{};
  DwgHandle dimldrblk{};
  double dimaltrnd{};
  int16_t celweight{};
  int16_t insunits{};
  int32_t plotStyleType{};
  DwgHandle plotStyle{};
  const char* fingerprintguid{};
  const char* versionguid{};
  int16_t dimlwd{};
  int16_t dimlwe{};
  int16_t lwdisplay{};
  int16_t dimlunit{};
  DwgHandle pucsorthoref{};
  int16_t pucsorthoview{};
  DwgHandle pucsbase{};
  double pucsorgtop[3]{};
  double pucsorgbottom[3]{};
  double pucsorgleft[3]{};
  double pucsorgright[3]{};
  double pucsorgfront[3]{};
  double pucsorgback[3]{};
  DwgHandle ucsorthoref{};
  int16_t ucsorthoview{};
  DwgHandle ucsbase{};
  double ucsorgtop[3]{};
  double ucsorgbottom[3]{};
  double ucsorgleft[3]{};
  double ucsorgright[3]{};
  double ucsorgfront[3]{};
  double ucsorgback[3]{};
};

}  // namespace tolvex
