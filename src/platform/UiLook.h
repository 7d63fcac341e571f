#pragma once
// Look shared by the tool's windows: the Korean caption face and the
// placement in the middle of the desktop.
#include <QFont>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QStringList>
#include <QWidget>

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

// The whole virtual desktop, as the tool's windows are placed on several monitors.
inline void CentreOnDesktop(QWidget &window) {
  const QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect desktop = screen->virtualGeometry();
  window.move(desktop.x() + (desktop.width() - window.width()) / 2,
              desktop.y() + (desktop.height() - window.height()) / 2);
}
