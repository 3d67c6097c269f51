#pragma once
// The life cycle of a risk map's programmes on the server (TDMClientes): the
// state changes the map provider lets through, the "G" command of a PPRA
// surveyed by homogeneous exposure groups, the PCMSO's validity and the
// reopens, each in one transaction with the map's and its site's rows locked.
//
// The map provider (DspCli_MapRiscos) writes the states only by these steps,
// each checked against the stored row (locked) and the logged user's right to
// the resource of module 301 (menu group 2, access):
//   Status_PPRA   0 -> 1 resource 1, the site (or the client) has a commercial
//                 contract; 1 -> 2 resource 2 (a map surveyed by groups,
//                 tpLevFatRiscos 1, only with the "G" command)
//   Status_LTCAT  0 -> 1 resource 4, 1 -> 2 resource 5; the PPRA finished
//   Status_PCMSO  0 -> 1 resource 7, the PPRA finished
// Status and every other step only through the methods below; a new map
// starts with every state 0.
//
// "G" + ID_MapRisco + ";0;" + user + ";" (the owner data of the apply that
// finishes a PPRA by groups): the map must be the applied row's, the user the
// logged one. The copies an earlier finish made (Orig_GHE 1) are removed
// with their lists, then each environment's group risks (ID_Cargo 0 of the
// initial survey) are copied with their lists (additional data, evaluation
// and illumination points, sources, paths, routes, effects, PPE, collective
// protection, the risk's control measures) to each position of the
// environment that has no row of its own of the agent, as position rows
// with Orig_GHE 1; the position's own rows stay as they are.
//
// Methods (values bound; false is never answered: a refusal raises):
//   fVigenciaPCMSONov(iID_Empresa, iID_Cliente, iID_MapRiscoNovo, iID_Local,
//       ieSocial, itpLevFatRiscos, iID_Usu_Cad, iOpc) -> true
//   fVigenciaPCMSORen(iID_Empresa, iID_Cliente, iID_MapRiscoAtual,
//       iID_MapRiscoNovo, iID_Local, iID_RespAmbPPP, iID_MedCoord, ieSocial,
//       itpLevFatRiscos, iID_Usu_Cad, dDta_Inicio, dDta_Final, iOpc,
//       dLotaNova) -> true
//       Resource 8. The map (locked) must be the client's, of that site, open
//       (Status 0) with the PPRA finished and the PCMSO in elaboration, its
//       eSocial, survey kind, environmental responsible and coordinator as the
//       caller sent them; the site's Cli_LotaSub row (the client's Cli_AD row
//       for a map of the company, locked) holds the map in force: none, or
//       this map itself put in force again after a reopen, for Nov (mode 0
//       company, 1 site; another map in force is refused, older or newer), the
//       previous map for Ren (mode 2, 3), older than the new one. Effect: the map Status 1, Status_PCMSO 2,
//       ID_Usu_FinPCMSO the user (Ren: ID_MRAnt the previous map when empty),
//       the map in force of the site (client) this map, the initial survey's
//       rows in progress active (environments and positions 3 -> 0, risks
//       and exams 2 -> 0), its withheld S-1060 events (Status 0, Situacao 1)
//       released (1). The previous map keeps its rows and Status 1 as the
//       history of its period; it is no longer the one in force.
//   fFunc_LotaDivergente(iID_Cliente, iID_MapRiscoAtual, iID_MapRiscoNovo,
//       iOpc) -> whether an employee's active occupation on the current map
//       has no active position in the new map (iOpc 0), or lies in an
//       environment or position that the open addendum of the current map
//       deactivates (iOpc 1); false while the employees' occupations
//       (Func_Lotacoes) are not on this server
//   fReabreMapa(iID_MapRisco, iOpc) -> true; resource 2. iOpc 0 the map: the
//       PPRA finished and the map in force of its site (client) or not
//       concluded; Status 0, Status_PPRA 1, LTCAT and PCMSO 1 where started,
//       the initial survey's active rows back in progress, and when the map
//       reports to eSocial its available S-1060 events withheld (Status 0).
//       iOpc 1 the PCMSO: the map in force with its PCMSO finished; Status 0,
//       Status_PCMSO 1, the same rows back in progress.
//   fFuncionariosMapa(iID_Cliente, iID_MapRisco) -> the employees whose
//       occupations or attendances use the map (Nome, CPF, Tipo), by name;
//       the tables not yet on this server count nothing

#include "platform/data/DataPacket.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;

#include <functional>

namespace vemo::server {

class Registry;
class Session;

// The map as the database holds it, its row locked until the call ends.
struct MapaGravado {
    bool existe = false;
    qint64 cliente = 0;
    qint64 local = 0;
    qint64 empresa = 0;
    int status = 0;
    int ppra = 0;
    int ltcat = 0;
    int pcmso = 0;
    int tpLev = 0;
    int eSocial = 1;
    QVariant respAmb;
    QVariant medCoord;
};
MapaGravado fMapaTrancado(QSqlDatabase& db, qint64 mapa);

// The contract and the map in force of a map's site (its Cli_LotaSub row), or
// of the client company (its Cli_AD row) for a map of the company; with
// trancar the row is locked until the call ends, so that two validities of
// one site follow each other.
struct VigenciaGravada {
    bool existe = false;
    qint64 contrato = 0;
    qint64 mapa = 0;
};
VigenciaGravada fVigenciaTrancada(QSqlDatabase& db, qint64 cliente, qint64 local, bool trancar);

// The map provider's rule for an inserted or modified map row (comando: the
// apply's owner data, trimmed).
void regrasCicloMapa(Session& s, const QString& comando, const Delta& delta, DeltaRow& row);

void registerCicloMapas(Registry& registry);

// The withdrawal of a programme's signed copy (DspDoctos_Anexo, Status 0 ->
// 2) with the owner data "L" + map + ";" + addendum + ";" + link column + ";"
// (core/rules/UCopiasMapa.h), read strictly: the column one of the map's ten
// ID_Dig columns and of the copy's type (2 PPRA and PCMSO, 3 LTCAT), the
// row a copy (Orig_Registro above 0) of that map and of the map's client,
// the command's addendum the row's own (ID_RegFilho; 0 for a copy of the map
// itself), the map of a provider company the user logs in to, and the
// column naming that very copy, in Cli_MRAd for the map or in the addendum's
// Cli_MRAdendosAd (type 2 only). The link is emptied in the apply's
// transaction; the row stays withdrawn and the file stays in the store.
// The link of a new copy ("V", same form) goes with the apply that gives
// the copy (Status 0) its file's extension, with the same checks, into a
// slot that has no copy. Any refusal leaves the row and the link as they
// were.
void pComandoCopiaMapa(Session& s, const QString& comando, const Delta& delta, const DeltaRow& row);

// Whether the document is a copy of a map's programme that its uploader
// stored and whose file never came (no extension, in no slot's link): such
// a row may be deleted, by that user, when the transfer failed.
bool fCopiaSemArquivo(Session& s, qint64 iDocto);

// The statement that removes the "G" command's earlier copies of a map ($1)
// whose group risk or position is gone, run before the copy.
QString fSqlRemoveCopiasGrupo();

// The statements that give the "G" command's earlier copies of a map ($1,
// the user $2 in those that write the audit) the PPRA's part of their group risk again: its columns, its
// opinion, its lists and its safety measures; the LTCAT's and the PCMSO's
// part of each copy stays. Run after the removal, before the copy.
QStringList fSqlAtualizaCopiasGrupo(const std::function<QStringList(const QString& tabela)>& colunasDaTabela);

// The statement of the "G" command's copy ($1 the map, $2 the user):
// colunasDaTabela gives a table's columns (any case) that a copy may write,
// the database's own ids left out.
QString fSqlRiscosGrupo(const std::function<QStringList(const QString& tabela)>& colunasDaTabela);

} // namespace vemo::server
