// The print preview of an owner that draws pages: one preview per owner, landscape A4 for the
// owner's routines, and the way back to the owner when it closes.
#include "common/print/viewprintpreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <memory>

#include "common/print/testing/qtapp.h"

namespace {

class CTestOwner : public rbprint::CPreviewOwner {
 public:
  void BeginPrinting(QPainter&, CPrintInfo& info) override {
    ++m_begins;
    if (auto* printer = dynamic_cast<QPrinter*>(info.m_pDevice)) m_layout = printer->pageLayout();
    m_drawWidth = info.m_rectDraw.width();
    m_drawHeight = info.m_rectDraw.height();
    info.m_nMaxPage = m_pages;
  }
  void PrintPage(QPainter& dc, CPrintInfo& info) override {
    m_printed.push_back(info.m_nCurPage);
    dc.drawText(100, 100, QString::number(info.m_nCurPage));
  }
  void EndPrinting(QPainter&, CPrintInfo&) override { ++m_ends; }
  void PrintFromPreview() override { ++m_printRequests; }

  int m_pages = 2;
  int m_begins = 0, m_ends = 0, m_printRequests = 0;
  int m_drawWidth = 0, m_drawHeight = 0;
  std::vector<int> m_printed;
  QPageLayout m_layout;
};

void DeleteClosedWindows() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class ViewPrintPreviewTest : public ::testing::Test {
 protected:
  ViewPrintPreviewTest() {
    rbprinttest::TestApp();
    m_window = std::make_unique<QWidget>();
  }
  std::unique_ptr<QWidget> m_window;
};

TEST_F(ViewPrintPreviewTest, OnePreviewPerOwnerOnLandscapeA4) {
  CTestOwner owner;
  QPointer<rbprint::CViewPrintPreview> first =
      rbprint::CViewPrintPreview::StartPreview(owner, m_window.get(), QStringLiteral("工事概要"));
  ASSERT_TRUE(first);
  EXPECT_TRUE(owner.IsPreviewRunning());
  EXPECT_EQ(first->windowTitle(), QStringLiteral("工事概要"));
  first->UpdatePreview();
  EXPECT_GE(owner.m_begins, 1);
  EXPECT_EQ(owner.m_begins, owner.m_ends);
  EXPECT_EQ(owner.m_layout.orientation(), QPageLayout::Landscape);
  EXPECT_EQ(owner.m_layout.pageSize().id(), QPageSize::A4);
  EXPECT_GT(owner.m_drawWidth, owner.m_drawHeight);
  EXPECT_EQ(first->PageCount(), 2);
  EXPECT_EQ(std::vector<int>(owner.m_printed.end() - 2, owner.m_printed.end()),
            (std::vector<int>{1, 2}));

  // Opened again while open: the same window, drawn no more.
  const int begins = owner.m_begins;
  EXPECT_EQ(rbprint::CViewPrintPreview::StartPreview(owner, m_window.get(), QString()), first.data());
  EXPECT_EQ(owner.m_begins, begins);

  // Another owner gets its own preview.
  CTestOwner other;
  other.m_pages = 1;
  auto* second = rbprint::CViewPrintPreview::StartPreview(other, m_window.get(), QString());
  EXPECT_NE(second, first.data());

  // Closing clears the owner's flag; the next start opens a new preview.
  first->close();
  EXPECT_FALSE(owner.IsPreviewRunning());
  EXPECT_TRUE(other.IsPreviewRunning());
  DeleteClosedWindows();
  EXPECT_TRUE(first.isNull());
  QPointer<rbprint::CViewPrintPreview> again =
      rbprint::CViewPrintPreview::StartPreview(owner, m_window.get(), QString());
  ASSERT_TRUE(again);
  EXPECT_TRUE(owner.IsPreviewRunning());
  EXPECT_EQ(owner.m_printRequests, 0);

  // Its print button closes it and asks the owner to print.
  again->OnPrint();
  EXPECT_EQ(owner.m_printRequests, 1);
  EXPECT_FALSE(owner.IsPreviewRunning());
  DeleteClosedWindows();
  EXPECT_TRUE(again.isNull());
}

TEST_F(ViewPrintPreviewTest, AnOwnerThatGoesTakesItsPreviewAlong) {
  QPointer<rbprint::CViewPrintPreview> preview;
  {
    CTestOwner owner;
    preview = rbprint::CViewPrintPreview::StartPreview(owner, m_window.get(), QString());
    preview->UpdatePreview();
    EXPECT_EQ(preview->PageCount(), 2);
  }
  EXPECT_TRUE(preview.isNull());
}

}  // namespace
