#pragma once
// The employees and the eSocial events.
//
//   TDMCadastros.DspeSocial_Eventos  eSocial_Eventos EE with its creator's name
//                                    (Usu_Cad), the batch it went in (protocol,
//                                    generation, environment, application,
//                                    answer, transmitter, the three XML documents)
//                                    and the captions of its operation and status.
//                                    Parameters ID_EveSocial, ID_RegFilho,
//                                    codEvento, ID_Registro: an event id above 0
//                                    gives that event; else the events of the
//                                    source row (code, row, second key), oldest
//                                    first. Applies write the columns the client
//                                    owns; the batch and answer columns are the
//                                    transmission component's. Read or written,
//                                    an event row answers to the rights of its
//                                    source's module (fModuloEvento).
//   TDMCadastros.DspeSocial_EventosAd  eSocial_EventosAd by ID_EveSocial, under
//                                    the rights of its event's source module
//   TDMFuncionarios.DspFuncionarios  Pessoas P (modules 160, 161)
//   TDMFuncionarios.DspCli_Funcionarios  the employees of a client (ID_Cliente)
//                                    with their open admission and the
//                                    person's Obito (1 without Func_Ad); written:
//                                    Cli_Funcionarios (a row stored without a code
//                                    takes the client's next one on the server);
//                                    a link is not deleted while a history names
//                                    it (admissions, absences, notices, any table
//                                    whose foreign key references it, eSocial
//                                    event rows)
//   TDMFuncionarios.DspCli_Funcionario  the same, one employee's link row
//                                    (ID_Cliente, ID_Funcionario)
//   TDMFuncionarios.DpsPess_Fisica, DspPess_Obs (ID_Pessoa), DspFunc_Ad,
//   DspFunc_Obs (ID_Funcionario), DspCli_FuncObs (ID_Cliente, ID_Funcionario)
//                                    the employee record's own rows, applied
//                                    under the rights of module 160 (the
//                                    admissions and occupations: Admissoes.h)
//   TDMFuncionarios.DspPront_Anexo (Tipo_Docto, 0 every kind; ID_Cliente,
//                                    ID_Funcionario) the pages of the digitised
//                                    record, under module 160; never deleted
//                                    (Status 2, stamped with the server's user
//                                    and time)
//   TDMFuncionarios.fPesq_Funcionario(iID_Cliente, iID_Funcionario)
//                                    -> the person's link row with the client,
//                                    in DspCli_Funcionarios' columns
//   TDMFuncionarios.fDet_Funcionario(iID_Cliente, iID_Funcionario)
//                                    -> the same row with its current
//                                    occupation: site, environment, position,
//                                    map and their names and codes
//   TDMFuncionarios.fStatus_Funcionario(iID_Cliente, iID_Funcionario)
//                                    -> the status of the latest admission (none
//                                    without one): Status, Obito, Afastado,
//                                    ID_Admissao, ID_Estabilidade, ID_Lotacao
//                                    (the current occupation's environment, 0
//                                    without one)

namespace vemo::server {

class Registry;

void registerFuncionarios(Registry& registry);

} // namespace vemo::server
