/*
 * Owns the start window from construction and creates the main window only when first asked for
 * it, wiring its program-end callback and radio link; HandOver shows that window and disposes of
 * the start window.
 */
#include "app/program.h"

#include <QCoreApplication>

#include "main_window/form1.h"
#include "links/live_radio_link.h"
#include "start_window/form0.h"

namespace zeblon {

Program::Program() {
  EndProgram = [](int code) { QCoreApplication::exit(code); };
  form0_ = std::make_unique<Form0>(*this);
}

Program::~Program() = default;

Form1& Program::MainWindow() {
  if (!form1_) {
    form1_ = std::make_unique<Form1>();
    form1_->SetProgramEnd([this](int code) { EndProgram(code); });
    form1_->SetRadioLink(std::make_unique<links::LiveRadioLink>());
  }
  return *form1_;
}

panels::TxSetupPanel& Program::MainTxPanel() { return MainWindow().TxPanel(); }

void Program::TellInMainWindow(const std::string& text) { MainWindow().TellInRawList(text); }

void Program::HandOver() {
  Form1& main = MainWindow();
  main.show();
  main.raise();
  main.activateWindow();
  if (form0_) {
    form0_->hide();
    // release() passes ownership to deleteLater, leaving form0_ null so a second HandOver skips
    // this block.
    form0_.release()->deleteLater();
  }
}

void Program::UnloadMainWindow() {
  if (form1_) {
    form1_->hide();
    form1_.release()->deleteLater();
  }
}

}  // namespace zeblon
