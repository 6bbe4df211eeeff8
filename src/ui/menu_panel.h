#pragma once
// A panel opened over the secondary menu (settings, about, how to play): it shows and hides
// itself and tells the menu when its buttons should leave and come back.
#include <functional>

namespace ui {

class MenuPanel {
  public:
    virtual ~MenuPanel() = default;
    // Ignored while showing; `delay` seconds before it starts.
    virtual void ShowPanel(float delay) = 0;
    // The menu's buttons come back `delay` seconds after the panel has gone.
    virtual void HidePanel(float delay) = 0;
    virtual bool NowShowing() const = 0;

    // Set by the menu: take its buttons away, bring them back.
    std::function<void()> moveMenuButtonsOut;
    std::function<void()> bringMenuButtonsBack;
};

}  // namespace ui
