// The application icon in the icon theme is the window's own icon: every PNG
// size and the SVG, drawn at every size, show the 16x16 picture of
// ui/resources/icon1_16.xpm with each of its pixels a crisp square.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QString>
#include <string>

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128, 256};

QImage WindowIcon() {
  return QImage(QStringLiteral(KESTROVA_UI_RESOURCES "/icon1_16.xpm"))
      .convertToFormat(QImage::Format_ARGB32);
}

// Empty when picture is the window icon enlarged to its size, pixel for
// pixel (opaque, in exactly the four grays); otherwise the first difference.
std::string DifferenceFromWindowIcon(const QImage& picture, int size) {
  const QImage icon = WindowIcon();
  if (icon.size() != QSize(16, 16)) return "the window icon did not load";
  if (picture.size() != QSize(size, size)) {
    return "the picture is " + std::to_string(picture.width()) + "x" +
           std::to_string(picture.height());
  }
  const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const QRgb want = icon.pixel(x * 16 / size, y * 16 / size);
      const QRgb got = argb.pixel(x, y);
      if (got != want) {
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
               QString::number(got, 16).toStdString() + ", not " +
               QString::number(want, 16).toStdString();
      }
    }
  }
  return "";
}

TEST(DesktopIcon, EveryPngSizeIsTheWindowIcon) {
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    const QString path = QStringLiteral(KESTROVA_DESKTOP_DIR "/icons/kestrova-%1.png").arg(size);
    QImage picture;
    ASSERT_TRUE(picture.load(path, "PNG")) << path.toStdString();
    EXPECT_EQ(DifferenceFromWindowIcon(picture, size), "");
  }
}

// The PNGs are made from the SVG (desktop/make-icons.sh), so a changed SVG
// without new PNGs shows here too.
TEST(DesktopIcon, SvgDrawsTheWindowIconAtEverySize) {
  for (int size : kSizes) {
    SCOPED_TRACE(size);
    QProcess render;
    render.start(
        QStringLiteral("rsvg-convert"),
        {QStringLiteral("--width"), QString::number(size), QStringLiteral("--height"),
         QString::number(size), QStringLiteral(KESTROVA_DESKTOP_DIR "/icons/kestrova.svg")});
    ASSERT_TRUE(render.waitForStarted())
        << "rsvg-convert did not start (Debian package librsvg2-bin)";
    ASSERT_TRUE(render.waitForFinished(60000));
    ASSERT_EQ(render.exitCode(), 0) << render.readAllStandardError().toStdString();
    const QImage picture = QImage::fromData(render.readAllStandardOutput(), "PNG");
    EXPECT_EQ(DifferenceFromWindowIcon(picture, size), "");
  }
}

}  // namespace
