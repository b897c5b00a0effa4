// The connection of the main window's RAW packet list (panels/raw_list) and its
// temporary-mode notice.
#include "main_window/form1.h"

namespace zeblon {

void Form1::BuildRawList() {
  notice_ = new panels::TemporaryNotice(this);
  raw_list_ = new panels::RawList(*List1, *column_->Check3, *column_->Command3, *Picture1, *notice_, reception_,
                                  &RadioLink().TncPort(), settings_, shell_, *this, *this, *info_controller_,
                                  {info_, wx_, emergency_}, this);
}

void Form1::TellInRawList(const std::string& text) { raw_list_->Tell(text); }

}  // namespace zeblon
