/*
 * Runs ServiceOverlay::reflect(), which overlay buttons need to find their operations.
 */
#include "platform/services/register_services.h"

#include "platform/services/service_overlay.h"

namespace eng {

void register_services_components() { ServiceOverlay::reflect(); }

}  // namespace eng
