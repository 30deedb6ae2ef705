// What the sources of the wxWidgets side share among themselves (not for
// use outside app/wx): the colour conversion and the toolkit dialog that a
// dialog window builds.
#pragma once

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/settings.h>
#include <wx/textctrl.h>

#include "app/wx/wxhost.h"

namespace vorplex::wx {

inline wxColour ToColour(COLORREF c) { return wxColour(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Events flow one way, from wx controls through this window to owner_->dialog_. Each handler tests
// owner_ first, because wx can still deliver events after Detach.
class WxDialog : public wxDialog {
 public:
  WxDialog(WxDialogWindow* owner, wxWindow* parent, const wxString& title, long style)
      : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style), owner_(owner) {
    Bind(wxEVT_PAINT, &WxDialog::OnPaintEvent, this);
    Bind(wxEVT_LEFT_DOWN, &WxDialog::OnLeftDown, this);
    Bind(wxEVT_CHAR_HOOK, &WxDialog::OnCharHook, this);
    Bind(wxEVT_CLOSE_WINDOW, &WxDialog::OnCloseEvent, this);
  }
  // The program's dialog is gone: events from now on are dropped.
  void Detach() { owner_ = nullptr; }
  WxDialogWindow* Owner() const { return owner_; }

  // The control id of an event's window.
  int EventId(const wxCommandEvent& e) const {
    // The cast yields null when the event comes from something other than a window. That case, a
    // detached dialog and an IdOf result of 0 all fall back to the wx id.
    auto* w = dynamic_cast<wxWindow*>(e.GetEventObject());
    const int id = owner_ && w ? owner_->IdOf(w) : 0;
    return id != 0 ? id : e.GetId();
  }
  void Command(int id, ui::ControlEvent event) {
    // While updating_ is nonzero the event is dropped, so values set by code in that state are not
    // taken for user input.
    if (owner_ && owner_->updating_ == 0) owner_->dialog_.HandleControlEvent(id, event);
  }
  void Scroll(int id, ui::ScrollCode code) {
    if (owner_ && owner_->updating_ == 0) owner_->dialog_.HandleScroll(id, code);
  }
  void GridCommand(int id, ui::ControlEvent event, int row, int col, int dropRow) {
    if (!owner_ || owner_->updating_ != 0) return;
    ui::CDialog::GridEventInfo info;
    info.row = row;
    info.col = col;
    info.dropRow = dropRow;
    owner_->dialog_.HandleGridEvent(id, event, info);
  }

 private:
  class Painter : public ui::DialogPainter {
   public:
    explicit Painter(wxDC& dc) : dc_(dc) {}
    void FillRect(const CRect& r, COLORREF color) override {
      dc_.SetBrush(wxBrush(ToColour(color)));
      dc_.SetPen(*wxTRANSPARENT_PEN);
      dc_.DrawRectangle(r.left, r.top, r.Width(), r.Height());
    }

   private:
    wxDC& dc_;
  };

  void OnPaintEvent(wxPaintEvent&) {
    // The paint DC is made even when detached: a paint handler must create one, or some platforms
    // keep sending the paint event.
    wxPaintDC dc(this);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE)));
    dc.Clear();
    if (!owner_) return;
    Painter painter(dc);
    owner_->dialog_.HandlePaint(painter);
  }
  void OnLeftDown(wxMouseEvent& event) {
    // Skip lets wx do its own click handling, such as moving the focus.
    event.Skip();
    if (!owner_) return;
    // The left button gives 1; with Shift and Ctrl also down the flags are 1 + 4 + 8 = 13.
    unsigned flags = 1;
    if (event.ShiftDown()) flags |= 4;
    if (event.ControlDown()) flags |= 8;
    owner_->dialog_.HandleLButtonDown(flags, CPoint(event.GetX(), event.GetY()));
  }
  void OnCharHook(wxKeyEvent& event) {
    if (!owner_) {
      event.Skip();
      return;
    }
    int key = event.GetKeyCode();
    // Returning without Skip keeps wxDialog from closing the window itself; the dialog behind it
    // decides.
    if (key == WXK_ESCAPE) {
      owner_->dialog_.HandleCommand(ui::IDCANCEL);
      return;
    }
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
      wxWindow* focus = wxWindow::FindFocus();
      auto* text = dynamic_cast<wxTextCtrl*>(focus);
      bool multiline = text && text->IsMultiLine();
      // Enter in a grid cell being edited ends the edit there.
      bool cellEdit = false;
      // The focus is then in the editor, a descendant of the grid, so the walk climbs the parents
      // up to this dialog.
      for (wxWindow* w = focus; w && w != this && !cellEdit; w = w->GetParent()) {
        auto* grid = dynamic_cast<wxGrid*>(w);
        cellEdit = grid && grid->IsCellEditControlEnabled();
      }
      // A focused button keeps its Enter, which reaches it through the Skip below.
      if (!multiline && !cellEdit && !dynamic_cast<wxButton*>(focus)) {
        owner_->dialog_.HandleEnter();
        return;
      }
    }
    event.Skip();
  }
  void OnCloseEvent(wxCloseEvent& event) {
    if (owner_ && event.CanVeto()) {
      // The dialog decides: its Cancel ends it (or, for some, does nothing).
      owner_->dialog_.HandleCommand(ui::IDCANCEL);
      event.Veto();
      return;
    }
    // A close that cannot be vetoed, or one after Detach, gets wx's default handling.
    event.Skip();
  }

  // Not owned; null once Detach has run.
  WxDialogWindow* owner_;
};

}  // namespace vorplex::wx
