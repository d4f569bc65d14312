/*
 * Defines the button's three calls with empty bodies, so they change nothing.
 */
#include "toolbar/VLToolbarButton.h"

void VLToolbarButton::Enable(bool /*enabled*/, bool /*redraw*/) { }

void VLToolbarButton::SendAction() { }

void VLToolbarButton::Visibility(bool /*visible*/) { }
