#pragma once
// The sector assistant's rules (TFrmCadCli_MRSetAssist): the queries of its
// lists over the general register of each sector's functions and risks, and
// the risks' title. What the confirmation sends is the master-detail
// selection of UMRImportRegras (fSelecaoImportacao): each ticked function,
// then its ticked risks.

#include <QString>

namespace vemo::riskmaps {

// The functions the register keeps for the sector (:ID_Setor, the
// environment), each ticked (Status 0), by name.
QString fSqlFuncoesSetor();
// The risks of each function of the sector and the risks of the whole
// sector given to every function of it, each ticked, by group and agent.
QString fSqlRiscosSetor();

// The title of the risks' box for the current function.
QString fTituloRiscosSetor(const QString& sFuncao);

} // namespace vemo::riskmaps
