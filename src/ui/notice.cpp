// The result pane's text: a notice line above the list the look-up worker
// published, and the notice that says the term was not found.

#include <string>

#include "pm/messages.h"
#include "pm/window.h"
#include "ui/main_window.h"
#include "ui/result_display.h"

namespace quildo::ui {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kTermPlace = "%1";

std::string NotFoundNotice(const Text& term) {
  std::string text(resources::GetText(resources::TextId::NotFoundNotice));
  if (const std::size_t at = text.find(kTermPlace); at != std::string::npos) {
    text.replace(at, kTermPlace.size(), term.view());
  }
  return text;
}

}  // namespace

void MainWindow::SetNotice(std::string text) {
  if (text == notice_) return;
  notice_ = std::move(text);
  ShowPane();
}

// The engine keeps the list it showed when nothing begins with the term;
// the notice keeps that list from looking like the answer.
void MainWindow::OnLookupAnswered() {
  const search::LookupAnswer answer = workers_->LatestAnswer();
  if (AnswersTheTerm(answer)) {
    ClearNotice();
  } else {
    SetNotice(NotFoundNotice(answer.Term));
  }
}

void MainWindow::ShowPane() {
  paneText_.clear();
  if (!notice_.empty()) {
    paneText_ = notice_;
    paneText_ += kLineEnd;
  }
  paneListStart_ = paneText_.size();
  paneList_.clear();
  paneLineEnds_.clear();
  if (shown_) {
    WriteSourcedList(shown_->List, std::string_view(shown_->ListText).substr(0, shownLength_), sourceNames_, paneList_,
                     paneLineEnds_);
  }
  paneText_ += paneList_;
  pm::WinSetDlgItemText(frame_, kResultPaneId, "");
  pm::WinSendDlgItemMsg(frame_, kResultPaneId, pm::MLM_SETIMPORTEXPORT, reinterpret_cast<pm::MPARAM>(paneText_.data()),
                        static_cast<pm::MPARAM>(paneText_.size()));
  pm::WinSendDlgItemMsg(frame_, kResultPaneId, pm::MLM_IMPORT, reinterpret_cast<pm::MPARAM>(&importPos_),
                        static_cast<pm::MPARAM>(paneText_.size()));
}

}  // namespace quildo::ui
