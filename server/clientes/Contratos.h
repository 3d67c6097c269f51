#pragma once
// A client's contracts and the rows that go with them (server data modules
// TDMClientes and TDMCadastros).
//
// Every write of a contract or of a row of it answers to the contracts' right
// as the contract form checks it: the edit right of the client module (24, at
// module level) and, at resource level, the right of resource 3 "Contrato"
// of that module: the row's own operation for the contract row, the edit for
// the rows that belong to it (observation, discount table, items, documents).
//
//   DsplCli_Contratos (ID_Pessoa)   the client's contracts with the place's name
//   DspCli_ContrObs (ID_Contrato)   the contract's observation (one row)
//   DspCli_ContrTabDesc (ID_Contrato)   the discount table by number of employees
//   DspCli_ContrItens (ID_Contrato) the additional service items
//   DspCli_Cobrancas (ID_Cliente)   the charges made (read only)
//   DspCli_ContrExCompl (ID_Contrato)   the complementary exams, with the
//       exam's description; an exam that the PCMSO of the contract's place
//       lists (Cli_MRExames, Status 0) is not removed: the delete is refused
//       with the exam and the map named. Deleting an exam removes its
//       laboratories and package in the same transaction (the database's
//       cascade).
//   DspCli_ExComplFor (ID_Contrato, ID_Exame)   an exam's laboratories with
//       their names; only a supplier marked as a laboratory is added
//   DspCli_ExComplPrePago (ID_Contrato, ID_Exame)   an exam's prepaid package
//   DspCli_ExMedPrePago (ID_Contrato)   the prepaid clinical exams' package
//   DspCli_ExMedFor (ID_Contrato)   the clinical exam's sale values per
//       accredited clinic, with the clinic's name; only a partner marked as
//       accredited (Parc_Cfg.Credenciada 0) is added
//   TDMCadastros.DspDoctos_Anexo (Tipo_Docto, ID_Cliente, ID_Registro)
//       the attached documents of a client's record: type 1 a contract's
//       (ID_Registro is the client's contract; the contracts' right), the
//       other types a risk map's (module 301); type 6 reads all of a map's
//       (types 2 to 5). A withdrawn map copy may carry the "L" command, the
//       apply that gives a new map copy its file the "V" command (CicloMapas.h,
//       pComandoCopiaMapa). Rows are not removed: a delete is refused, but
//       of a map copy that never got its file and that no slot links, by its
//       uploader (fCopiaSemArquivo); the deletion is Status 2, whose user and
//       moment the server writes. The client, record and type of a row do not
//       change.
//
// The last charge (Cli_Controle, one row per client, place and billing
// company) is written with the contract's save: the owner data of the apply
// of the contract, its observation or its discount table carries
//   "U" + ID_Contrato + ";" + (ID_Empresa + ";" + yyyy-MM-dd + ";") per group
// and, after the rows, in the same transaction, every pair is written for the
// contract's client and place as stored. The company must be one of the
// contract's two billing companies and the date no later than today; any
// refusal fails the whole save. The method below writes the same command
// alone, for a save in which no row changed.
//
// Methods:
//   TDMClientes.fGravaUltCobranca(sComando) -> 1 after writing the command
//   TDMClientes.fExameNoPCMSO(ID_Contrato, ID_Exame) -> the risk map whose
//       PCMSO lists the exam for the contract's place, 0 none (the contracts'
//       consult right)

#include <QString>

namespace vemo::server {

class Registry;
class Session;

void registerClientesContratos(Registry& registry);

// Writes the last-charge command above (what the contract's save writes);
// a text that is not one ("U" first) writes nothing. The caller checks the
// rights of the record it saves.
void pGravaUltCobranca(Session& s, const QString& sComando);

} // namespace vemo::server
