// Registers the store-service stand-ins' components: ServiceOverlay (its "close" and "rate"
// operations are what the overlay's buttons call by name). Called once, from
// register_engine_components.
#pragma once

namespace eng {

void register_services_components();

}  // namespace eng
