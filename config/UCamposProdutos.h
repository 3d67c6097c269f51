#pragma once
// The field list of the products' module dataset (CdsProdutos), shared by
// the exams (module 4), the vaccines (5) and the commercial products (17).

namespace vemo {

void pRegistraCamposProdutos();

} // namespace vemo
