/*
 * Turns the outcome of waiting for the marker into the batch's start decision, driving the
 * progress popup through callbacks meanwhile.
 */
#include "members/common/batchmarker.h"

EBatchStart HoldBatchMarker(rbdb::CCalcMarker& marker, rbui::IProgress* progress,
                            bool batchMode, const std::string& program,
                            std::chrono::milliseconds limit) {
  bool offered = false;
  auto onWaiting = [&] {
    if (!progress) return;
    progress->SetMessage(kMsgBatchWaiting);
    if (!batchMode) {
      progress->EnableCancel(true);
      offered = true;
    }
  };
  // True only after onWaiting has offered the button, which needs a non-null progress, so the
  // pointer is not dereferenced when null.
  auto cancelled = [&] { return offered && progress->CancelRequested(); };
  // With a window the user decides how long to wait.
  const std::chrono::milliseconds wait =
      batchMode ? limit : std::chrono::hours(24 * 365);
  const rbdb::EMarkerWait outcome = rbdb::WaitForMarker(marker, wait, onWaiting, cancelled);
  if (offered) progress->EnableCancel(false);
  switch (outcome) {
    case rbdb::EMarkerWait::Held:
      return EBatchStart::Go;
    case rbdb::EMarkerWait::Cancelled:
      return EBatchStart::Cancelled;
    case rbdb::EMarkerWait::TimedOut:
      break;
  }
  rbui::Ui().MessageBox(kMsgBatchGaveUp, program, rbui::Buttons::Ok, rbui::Icon::Error);
  return EBatchStart::GaveUp;
}
