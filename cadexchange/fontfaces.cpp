// The font face table of drawing text styles: the file stem of a style's
// TrueType font file (key) and the face it stands for, in a fixed order.
// Some keys are stroke-font names padded with '_' to eight characters.
// Rows whose face is not named otherwise take their key without that
// padding; such faces are seldom installed, so the glyph provider
// substitutes and reports them.
#include "cadexchange/fontfaces.h"

#include "platform/strings.h"

namespace vorplex {

namespace {

// Two linear searches run over one constant table, one from file stem to face and the other from
// face back to file stem, and both stop at the first match. Row order therefore decides the result
// wherever a key or face occurs twice, and the table cannot be sorted or regrouped without
// checking those cases. The key "swissl" is such a case: it stands in two neighbouring rows,
// "Swis721 Lt BT" before "Swis721 LtCn BT". Nothing here is changed at run time, so the functions
// share no mutable state and need no set-up call.
constexpr FontFaceRow kRows[] = {
    {"txt_____", "Txt"}, {"romanc__", "romanc"}, {"romand__", "romand"}, {"romans__", "RomanS"},
    {"romant__", "romant"}, {"cityb___", "CityBlueprint"}, {"complex_", "complex"}, {"italic__", "italic"},
    {"italicc_", "italicc"}, {"italict_", "italict"}, {"monotxt_", "monotxt"}, {"simplex_", "Simplex"},
    {"Albr85w", "Albr85w"}, {"Albr55w", "Albr55w"}, {"Alger", "Alger"}, {"Arial", "Arial"}, {"Ariblk", "Arial Black"},
    {"Arialn", "Arialn"}, {"Arlrdbd", "Arlrdbd"}, {"Arriba", "Arriba"}, {"Artistik", "Artistik"},
    {"Ashlyinl", "Ashlyinl"}, {"bgothl", "bgothl"}, {"bgothm", "bgothm"}, {"baskvill", "baskvill"},
    {"bauhs93", "bauhs93"}, {"beesknee", "beesknee"}, {"Befrisky", "Befrisky"}, {"Bertram", "Bertram"},
    {"Antqua", "Antqua"}, {"bkmnos", "bkmnos"}, {"Bssym1", "Bssym1"}, {"Bssym2", "Bssym2"}, {"Bssym3", "Bssym3"},
    {"Bradley", "Bradley"}, {"Bragga", "Bragga"}, {"Brndyscr", "Brndyscr"}, {"Britanic", "Britanic"},
    {"Broadway", "Broadway"}, {"Brshhand", "Brshhand"}, {"Brushsci", "Brushsci"}, {"calist", "calist"},
    {"Candybt", "Candybt"}, {"gothic", "gothic"}, {"Schlbk", "Schlbk"}, {"Challxbd", "Challxbd"},
    {"Colonna", "Colonna"}, {"Comic", "Comic Sans MS"}, {"compi", "compi"}, {"comsc", "comsc"}, {"Cooky", "Cooky"},
    {"Coprgtb", "Coprgtb"}, {"Coprgtl", "Coprgtl"}, {"counb___", "counb"}, {"Cour", "Courier New"},
    {"Creepy", "Creepy"}, {"curlz___", "curlz"}, {"Desdemon", "Desdemon"}, {"Dingbat1", "Dingbat1"},
    {"Dingbat2", "Dingbat2"}, {"dutchb", "dutchb"}, {"dutcheb", "dutcheb"}, {"Eclipse", "Eclipse"}, {"engr", "engr"},
    {"Erasdust", "Erasdust"}, {"Erg", "Erg"}, {"eurr____", "eurr"}, {"eurosti", "eurosti"}, {"felixti", "felixti"},
    {"Flexure", "Flexure"}, {"Ftltlt", "Ftltlt"}, {"forte", "forte"}, {"frscript", "frscript"},
    {"Tt0202m_", "Futura BdCn BT"}, {"Tt0201m_", "Tt0201m"}, {"Gara", "Gara"}, {"gdt_____", "GDT"},
    {"glsnecb", "glsnecb"}, {"Gilshad", "Gilshad"}, {"Ginko", "Ginko"}, {"Glowworm", "Glowworm"},
    {"gothice_", "gothice"}, {"gothicg_", "gothicg"}, {"gothici_", "gothici"}, {"Goudos", "Goudos"},
    {"Goudysto", "Goudysto"}, {"Graphlt", "Graphlt"}, {"Graphltn", "Graphltn"}, {"greekc__", "greekc"},
    {"greeks__", "greeks"}, {"Hatten", "Hatten"}, {"Harlow", "Harlow"}, {"Harngton", "Harngton"},
    {"Impact", "Impact"}, {"Imprisha", "Imprisha"}, {"isocp___", "isocp"}, {"isocp2__", "isocp2"},
    {"isocp3__", "isocp3"}, {"isoct___", "isoct"}, {"isoct2__", "isoct2"}, {"isoct3__", "isoct3"},
    {"Kidprint", "Kidprint"}, {"Kino", "Kino"}, {"lblack", "lblack"}, {"Lcallig", "Lcallig"}, {"Lucasr", "Lucasr"},
    {"Lhandw", "Lhandw"}, {"lsans", "lsans"}, {"ltypeb", "ltypeb"}, {"Maian", "Maian"}, {"Mapsym", "Mapsym"},
    {"Matisse_", "Matisse"}, {"Maturasc", "Maturasc"}, {"meadbold", "meadbold"}, {"merscrb", "merscrb"},
    {"Miles", "Miles"}, {"mistral", "mistral"}, {"Mod20", "Mod20"}, {"monos", "monos"}, {"mtcorsva", "mtcorsva"},
    {"Mtsorts", "Mtsorts"}, {"Linedraw", "Linedraw"}, {"Nadiannb", "Nadiannb"}, {"Ocr-a", "Ocr-a"},
    {"ocraext", "ocraext"}, {"Oldeng", "Oldeng"}, {"Padding", "Paddington"}, {"panroman", "panroman"},
    {"Party", "Party"}, {"Phyllis", "Phyllis"}, {"Pioneer", "Pioneer"}, {"placcond", "placcond"},
    {"Playbill", "Playbill"}, {"Pompc", "Pompc"}, {"Cgposter", "Cgposter"}, {"mtproxy1", "mtproxy1"},
    {"mtproxy2", "mtproxy2"}, {"mtproxy3", "mtproxy3"}, {"mtproxy4", "mtproxy4"}, {"mtproxy5", "mtproxy5"},
    {"mtproxy6", "mtproxy6"}, {"mtproxy7", "mtproxy7"}, {"mtproxy8", "mtproxy8"}, {"mtproxy9", "mtproxy9"},
    {"Wqt_p_tt", "Wqt_p_tt"}, {"Wqtcp_tt", "Wqtcp_tt"}, {"Wqtm_p_t", "Wqtm_p_t"}, {"Wqt_pi_t", "Wqt_pi_t"},
    {"Ribbons", "Ribbons"}, {"Rock", "Rock"}, {"Rock_c__", "Rock_c"}, {"Rock_cb_", "Rock_cb"}, {"Rockeb", "Rockeb"},
    {"romantic", "romantic"}, {"Roughedg", "Roughedg"}, {"sanss___", "sanss"}, {"scriptc_", "scriptc"},
    {"scripts_", "scripts"}, {"Sherwood", "Sherwood"}, {"Signetro", "Signetro"}, {"Snap", "Snap"},
    {"Snowdrft", "Snowdrft"}, {"stencil", "stencil"}, {"Stencsan", "Stencsan"}, {"stylu", "stylu"},
    {"supef___", "supef"}, {"swisscbo", "swisscbo"}, {"swissbo", "swissbo"}, {"swissk", "swissk"},
    {"swissck", "swissck"}, {"swissek", "swissek"}, {"swissko", "swissko"}, {"swiss", "swiss"}, {"swissc", "swissc"},
    {"swisse", "swisse"}, {"swissl", "Swis721 Lt BT"}, {"swissl", "Swis721 LtCn BT"}, {"swissel", "swissel"},
    {"syastro_", "syastro"}, {"symap___", "symap"}, {"symath__", "symath"}, {"Symbol", "Symbol"},
    {"symeteo_", "symeteo"}, {"symusic_", "symusic"}, {"tahoma", "tahoma"}, {"technic_", "technic"},
    {"techb___", "techb"}, {"techl___", "techl"}, {"tempsitc", "tempsitc"}, {"Theaa", "Theaa"},
    {"Thundbir", "Thundbir"}, {"Times", "Times New Roman"}, {"Traffic", "Traffic"}, {"umath", "umath"},
    {"vacation", "vacation"}, {"Verdana", "Verdana"}, {"vineritc", "vineritc"}, {"vinet", "vinet"},
    {"Westwood", "Westwood"}, {"Latinwd", "Latinwd"}, {"Wingding", "Wingdings"}, {"Wingding2", "Wingding2"},
    {"Wingding3", "Wingding3"}, {"Yearbkou", "Yearbkou"}, {"harrhebl", "harrhebl"}, {"bar39a", "bar39a"},
    {"bar39ah", "bar39ah"}, {"bar39b", "bar39b"}, {"bar39bh", "bar39bh"}, {"bar39c", "bar39c"},
    {"bar39ch", "bar39ch"}, {"bar39d", "bar39d"}, {"bar39dh", "bar39dh"}, {"bar39e", "bar39e"},
    {"bar39eh", "bar39eh"}, {"bar39f", "bar39f"}, {"bar39fh", "Bar Code 39 f HR"},
};
// Dividing the array's size by that of one row gives the row count at compile time. Adding or
// dropping a row stops the build until this number, and the count given in the header, are brought
// into line.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == 217);

}  // namespace

// The span refers to the static array itself and copies no rows, so it stays valid for the whole
// run of the program. Its order is the order both searches use.
std::span<const FontFaceRow> FontFaceTable() { return kRows; }

// The stem is compared as a whole, and the underscores of a padded key count as part of it.
// "ROMANS__" gives "RomanS", while "romans" without the padding matches no row and gives the
// fallback. A caller must therefore pass the stem in the padded form and without its extension.
std::string DxfFontFaceName(const std::string& strStem) {
  for (const FontFaceRow& row : kRows) {
    // Returning at once is what gives the earlier row priority: "swissl" yields "Swis721 Lt BT",
    // and the second row with that key is never reached from this direction.
    if (EqualsNoCase(row.key, strStem)) return row.face;
  }
  // An unknown or empty stem ends here, since no row has an empty key. The result is a marker and
  // not a row's face, so passing it to DxfFontFile gives it back unchanged.
  return "DEFAULTFONT";
}

// This is the reverse search, but not a strict inverse. Both "Swis721 Lt BT" and "Swis721 LtCn BT"
// give "swissl", and that stem leads back to the first of them only.
std::string DxfFontFile(const std::string& strFace) {
  for (const FontFaceRow& row : kRows) {
    // The key is returned as stored, with its padding and its letter case: "txt" finds the face
    // "Txt" and gives "txt_____", and "arial black" gives "Ariblk".
    if (EqualsNoCase(row.face, strFace)) return row.key;
  }
  // Unlike the other direction there is no fixed fallback. A face outside the table serves as its
  // own file name, so the caller cannot tell from the result alone whether a row was found.
  return strFace;
}

}  // namespace vorplex
