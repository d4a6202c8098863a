// The program's own session value starts every test at 0, as G's do.
#include "ClinicFixture.h"
#include "GClientesMascotas.h"

namespace {

const bool kClienteReset = ClinicFixture::AddSessionReset([] { G::gnIdCliente = 0; });

} // namespace
