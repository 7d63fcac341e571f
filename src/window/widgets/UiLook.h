#pragma once
// Look shared by the tool's windows: the Korean caption face and the
// placement in the middle of the desktop.
#include <QFont>
#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>
#include <QWindow>

// "맑은 고딕" ships with Windows only; the Nanum and Noto faces keep every
// Korean caption readable elsewhere. pixelSize is the character height.
inline QFont UiFont(int pixelSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("맑은 고딕"), QStringLiteral("Malgun Gothic"),
                    QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR")});
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

// Centres the whole window, frame included, on the whole virtual desktop.
// The frame is known once the native window exists (X11 tells it only when
// the window is mapped; there it counts as none).
inline void CentreOnDesktop(QWidget &window) {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  window.winId();
  const QMargins frame = window.windowHandle()->frameMargins();
  const QSize outer = window.size().grownBy(frame);
  const QRect desktop = screen->virtualGeometry();
  window.move(desktop.x() + (desktop.width() - outer.width()) / 2,
              desktop.y() + (desktop.height() - outer.height()) / 2);
}
