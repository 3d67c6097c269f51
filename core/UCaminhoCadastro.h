#pragma once
// Where the user registers what a step lacks: the main window's entry of a
// module, as its panel and its list show them, and the refusal that says it.

#include <QString>

namespace vemo {

// "Cadastros › Condições de Pagamento": the caption of the panel whose list
// holds the module's entry, and the entry's caption; empty when the main
// window has no entry for the module.
QString fCaminhoEntrada(qint16 iModulo);

// A step refused for want of a record the installation may not have yet:
// the refusal (sRecusa) and where to register one (sCadastro, "uma conta
// bancária"), "Para cadastrar uma conta bancária, use Cadastros › Contas
// Bancárias."; the refusal alone when the main window has no entry for the
// module.
QString fMsgCadastreEm(const QString& sRecusa, const QString& sCadastro, qint16 iModulo);

} // namespace vemo
