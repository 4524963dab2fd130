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
#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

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
    std::erase_if(seen_, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    const auto has = [modal](const std::vector<QPointer<QWidget>>& list) {
      return std::find(list.begin(), list.end(), modal) != list.end();
    };
    if (has(seen_)) {
      // Answered, or being answered, and still open.
      if (!has(running_) && ++stuck_ > 1000) {
        ADD_FAILURE() << "left open: " << Describe(modal).toStdString();
        Dismiss(modal);
      }
      return;
    }
    seen_.emplace_back(modal);
    stuck_ = 0;
    if (handlers_.empty()) {
      ADD_FAILURE() << "unexpected " << Describe(modal).toStdString();
      Dismiss(modal);
      return;
    }
    Handler handler = std::move(handlers_.front());
    handlers_.pop_front();
    // A handler may open another modal window (the question a file dialog
    // asks before replacing a file); this timer is busy until the handler
    // returns, so another one watches meanwhile.
    QTimer nested;
    nested.setInterval(5);
    QObject::connect(&nested, &QTimer::timeout, [this] { Poll(); });
    nested.start();
    running_.emplace_back(modal);
    handler(modal);
    std::erase_if(running_, [modal](const QPointer<QWidget>& w) { return !w || w == modal; });
    // A dialog that was answered may be shown again before the next poll.
    std::erase_if(seen_, [](const QPointer<QWidget>& w) { return !w || !w->isVisible(); });
  }

  QTimer timer_;
  std::deque<Handler> handlers_;
  std::vector<QPointer<QWidget>> seen_;     // modal windows handled and still open
  std::vector<QPointer<QWidget>> running_;  // those whose handler is still running
  int stuck_ = 0;
};

}  // namespace kestrova::test
