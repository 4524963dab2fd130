// Helpers for driving the real main window: answering the modal message
// boxes and dialogs it opens, and reading what they said.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

namespace kestrova::test {

// What a message box showed.
struct SeenBox {
  bool shown = false;
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
};

// A short description of a modal widget for failure messages.
inline QString Describe(QWidget* modal) {
  QString text =
      QString::fromLatin1(modal->metaObject()->className()) + " \"" + modal->windowTitle() + "\"";
  if (auto* box = qobject_cast<QMessageBox*>(modal)) text += ": " + box->text();
  return text;
}

// Closes a modal widget without answering it.
inline void Dismiss(QWidget* modal) {
  if (qobject_cast<QMessageBox*>(modal)) {
    QTest::keyClick(modal, Qt::Key_Escape);
  } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

// Answers the modal message boxes and dialogs in the order they appear. A
// modal widget nobody expected fails the test and is dismissed, and so is one
// a handler left open, so a fault never hangs the test. The file dialogs are
// made once and shown again and again; each showing counts as a new one.
class ModalAnswers {
 public:
  using Handler = std::function<void(QWidget*)>;

  ModalAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start();
  }
  ~ModalAnswers() { ExpectAllAnswered(); }

  void Then(Handler handler) { handlers_.push_back(std::move(handler)); }

  std::shared_ptr<SeenBox> AnswerBox(QMessageBox::StandardButton button) {
    auto seen = std::make_shared<SeenBox>();
    Then([seen, button](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      if (!box) {
        ADD_FAILURE() << "expected a message box, got " << Describe(widget).toStdString();
        return;
      }
      seen->shown = true;
      seen->title = box->windowTitle();
      seen->text = box->text();
      seen->icon = box->icon();
      seen->buttons = box->standardButtons();
      if (QAbstractButton* b = box->button(button)) {
        b->click();
      } else {
        ADD_FAILURE() << "the message box has no such button";
      }
    });
    return seen;
  }

  // Runs the handler on the next modal widget if it is a file dialog.
  void Dialog(std::function<void(QFileDialog*)> handler) {
    Then([handler](QWidget* widget) {
      auto* dialog = qobject_cast<QFileDialog*>(widget);
      if (!dialog) {
        ADD_FAILURE() << "expected a file dialog, got " << Describe(widget).toStdString();
        return;
      }
      handler(dialog);
    });
  }

  void CancelDialog() {
    Dialog([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
  }

  void ExpectAllAnswered(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    EXPECT_TRUE(handlers_.empty()) << handlers_.size() << " expected dialog(s) never appeared, "
                                   << "checked at " << file << ":" << line;
    handlers_.clear();
  }

 private:
  void Poll() {
    if (answering_ && !answering_->isVisible()) answering_ = nullptr;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (modal == answering_) {
      if (++stuck_ > 1000) {
        ADD_FAILURE() << "left open: " << Describe(modal).toStdString();
        Dismiss(modal);
      }
      return;
    }
    answering_ = modal;
    stuck_ = 0;
    if (handlers_.empty()) {
      ADD_FAILURE() << "unexpected " << Describe(modal).toStdString();
      Dismiss(modal);
    } else {
      Handler handler = std::move(handlers_.front());
      handlers_.pop_front();
      handler(modal);
    }
    if (answering_ && !answering_->isVisible()) answering_ = nullptr;
  }

  QTimer timer_;
  std::deque<Handler> handlers_;
  QPointer<QWidget> answering_;
  int stuck_ = 0;
};

}  // namespace kestrova::test
