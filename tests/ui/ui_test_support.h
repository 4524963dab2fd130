// Helpers for driving the real main window: answering the modal message
// boxes and dialogs it opens, and reading what they said.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <chrono>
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

// Answers modal widgets as they appear, in order: each handler gets the next
// modal widget that no earlier handler saw. Handlers left over when the
// queue is destroyed fail the test.
class ModalAnswers {
 public:
  using Handler = std::function<void(QWidget*)>;

  ModalAnswers() {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
  }
  ~ModalAnswers() {
    timer_.stop();
    EXPECT_TRUE(handlers_.empty()) << handlers_.size() << " expected dialog(s) never appeared";
  }

  void Then(Handler handler) {
    handlers_.push_back(std::move(handler));
    timer_.start();
  }

  // Answers the next message box with the given button and records it.
  std::shared_ptr<SeenBox> AnswerBox(QMessageBox::StandardButton button) {
    auto seen = std::make_shared<SeenBox>();
    Then([seen, button](QWidget* widget) {
      auto* box = qobject_cast<QMessageBox*>(widget);
      ASSERT_NE(box, nullptr) << "expected a message box, got "
                              << widget->metaObject()->className();
      seen->shown = true;
      seen->title = box->windowTitle();
      seen->text = box->text();
      seen->icon = box->icon();
      seen->buttons = box->standardButtons();
      if (QAbstractButton* b = box->button(button)) {
        b->click();
      } else {
        ADD_FAILURE() << "the message box has no such button";
        box->reject();
      }
    });
    return seen;
  }

  bool Pending() const { return !handlers_.empty(); }

 private:
  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->property("kestrovaAnswered").toBool() || handlers_.empty()) {
      if (handlers_.empty()) timer_.stop();
      return;
    }
    modal->setProperty("kestrovaAnswered", true);
    Handler handler = std::move(handlers_.front());
    handlers_.pop_front();
    handler(modal);
  }

  QTimer timer_;
  std::deque<Handler> handlers_;
};

}  // namespace kestrova::test
