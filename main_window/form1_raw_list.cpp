// The connection of the main window's RAW packet list (panels/raw_list) and its
// temporary-mode notice.
#include "main_window/form1.h"

namespace zeblon {

// The window's side of the RAW list's port (panels/raw_list.h).
class Form1::RawListWindow : public panels::RawListPort {
 public:
  explicit RawListWindow(Form1& f) : f_(f) {}

  void RaiseFramesOverList() override {
    for (QWidget* frame : std::initializer_list<QWidget*>{f_.info_, f_.wx_, f_.emergency_}) frame->raise();
  }

 private:
  Form1& f_;
};

void Form1::BuildRawList() {
  notice_ = new panels::TemporaryNotice(this);
  if (!raw_list_window_) raw_list_window_ = std::make_unique<RawListWindow>(*this);
  raw_list_ = new panels::RawList(*List1, *column_->Check3, *column_->Command3, *Picture1, *notice_, reception_,
                                  &RadioLink().TncPort(), settings_, shell_, *this, *this, *info_controller_,
                                  *raw_list_window_, this);
}

}  // namespace zeblon
