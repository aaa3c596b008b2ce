// The toasts' canvas and template: a canvas over every screen, kept with the controller across scene
// loads, and a rounded panel in the theme with one line of text that a tap closes.
#pragma once

namespace Korvane {

class NotificationsController;

// Gives the controller its canvas and toast template, as children of its own object.
void BuildNotificationsView(NotificationsController& toasts);

}  // namespace Korvane
