#pragma once
// The progress popup of long jobs: a small window with a title line and a message line that the
// worker rewrites after every step. It has no working buttons; the job cannot be interrupted.
// Workers reach it through rbui::Ui().CreateProgress(); CQtUi makes one of these.
#include <QDialog>
#include <QElapsedTimer>
#include <string>

#include "common/platform/uiservices.h"

class QLabel;
class QPushButton;

namespace rbui {

class CDlgProgress : public QDialog {
  Q_OBJECT

 public:
  explicit CDlgProgress(QWidget* parent = nullptr);

  void SetTitle(const QString& title);
  // Shows the step at once, the worker not returning to the event loop between steps, unless
  // the popup was painted less than kPaintIntervalMs before: then its label takes the text and
  // the next paint shows it.
  void SetMessage(const QString& message);
  static constexpr qint64 kPaintIntervalMs = 40;
  // Brings pending paint and window-system events through, nothing else.
  void ShowNow();
  QString Title() const;
  QString Message() const;
  // Shows "中断" (application-modal while shown, so input reaches no other window).
  void EnableCancel(bool on);
  // Lets pending input through; true once "中断" was pressed while shown.
  bool CancelRequested();
  QPushButton* CancelButton() const { return m_cancel; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // Escape must not close it mid-job
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* m_title;
  QLabel* m_message;
  QPushButton* m_cancel;  // "中断": shown only while a worker waits for another program
  QPushButton* m_ok;      // "確認": never shown
  friend class CQtProgress;
  QElapsedTimer m_painted;  // since the last paint of a message
  bool m_closing = false;
  bool m_cancelPressed = false;
};

// The popup behind the IProgress interface; closing destroys the window.
class CQtProgress : public IProgress {
 public:
  CQtProgress();
  ~CQtProgress() override;
  void SetTitle(const std::string& title) override;
  void SetCaption(const std::string& caption) override;
  void SetMessage(const std::string& message) override;
  void Close() override;
  void EnableCancel(bool on) override;
  bool CancelRequested() override;
  CDlgProgress* Dialog() const { return m_dialog; }

 private:
  CDlgProgress* m_dialog;
};

}  // namespace rbui
