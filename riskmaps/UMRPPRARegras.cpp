/*
 * Turns the editor's mode, the programmes' states and a row's survey columns into plain answers:
 * titles and filters, editable marks, refusals, colours, button states, starting values and
 * command texts. No function keeps state between calls; fDecideSelecao alone touches an object it
 * is given, moving the selection's cursor to its end. The marks come first: fMarcaEditavel's
 * result is what fCA_MapRisco and fGuardaEstrutura take as iEditavel. For the risk picker,
 * fDecideSelecao sums up the position's rows for each agent and leaves the verdict to
 * fInclusaoAgente.
 */
#include "UMRPPRARegras.h"

#include "UMapaRiscosTabelas.h"

#include "config/URegrasRiscos.h"
#include "core/UCoresRisco.h"
#include "core/rules/UEventosESocial.h"
#include "platform/data/ClientDataSet.h"

namespace vemo::riskmaps {

namespace {

// A flag of 0 means shown. A risk entered by the programme itself (origin 1 here, 2 for the LTCAT)
// stays listed even when its flag is 1.
const QString kFiltroPPRA = QStringLiteral("Orig_Registro = 1  OR PPRA = 0");
const QString kFiltroLTCAT = QStringLiteral("Orig_Registro = 2  OR LTCAT = 0");

bool semValor(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The -1 keeps a missing value apart from a stored 0, which is a state of its own.
int inteiroOuMenosUm(const QVariant& v)
{
    return semValor(v) ? -1 : v.toInt();
}

} // namespace

ModoEditor fModoEditor(int iModo, int iStatus_LTCAT)
{
    ModoEditor m;
    m.bValido = true;
    switch (iModo) {
    case kModoPPRA:
        m.sTitulo = QStringLiteral("Vemo® q5 - Elaboração do Programa de Prevenção de Riscos Ambientais - PPRA");
        m.sFiltroRiscos = kFiltroPPRA;
        break;
    case kModoLTCAT:
        m.sTitulo = QStringLiteral("Vemo® q5 - Elaboração Laudo Técnico das Condições Ambientais do Trabalho - LTCAT");
        m.sFiltroRiscos = kFiltroLTCAT;
        break;
    case kModoPCMSO:
        m.sTitulo = QStringLiteral("Vemo® q5 - Elaboração Programa de Controle Médico de Saúde Ocupacional - PCMSO");
        m.bExames = true;
        break;
    case kModoAdendoPPRA:
        m.sTitulo = QStringLiteral("Vemo® q5 - Elaboração do Adendo PPRA - (Revisões)");
        m.sFiltroRiscos = kFiltroPPRA;
        break;
    case kModoAdendoPCMSO:
        m.sTitulo = QStringLiteral("Vemo® q5 - Elaboração do Adendo PCMSO - (Revisões)");
        m.bExames = true;
        break;
    default:
        // The nested call ends at once because mode 0 has its own case. Returning here skips the
        // assignment of bConcLTCAT below, so an unknown mode such as 3 never shows that tab,
        // whatever the LTCAT's status.
        m = fModoEditor(kModoPPRA, 0);
        m.bValido = false;
        return m;
    }
    // Mode 0 is left out even when an LTCAT has been started. With status 1, modes 1, 2, 4 and 5
    // show the tab; with status 0 none does.
    m.bConcLTCAT = iModo > 0 && iStatus_LTCAT > 0;
    return m;
}

// The mode picks the one status that counts. Status 0 or 1 gives 2, and 2 or more gives 0: in mode
// 4 a finished map PPRA does not matter, just the addendum's state. Mode 5 falls to the default
// because its mark comes from fMarcaExamesAdendo.
int fMarcaEditavel(int iModo, const EstadosEditor& e)
{
    switch (iModo) {
    case kModoPPRA:
        return e.Status_PPRA < 2 ? 2 : 0;
    case kModoLTCAT:
        return e.Status_LTCAT < 2 ? 2 : 0;
    case kModoPCMSO:
        return e.Status_PCMSO < 2 ? 2 : 0;
    case kModoAdendoPPRA:
        return e.Status_PPRAAdendo < 2 ? 2 : 0;
    default:
        return 0;
    }
}

int fMarcaExamesAdendo(int iModo, const EstadosEditor& e)
{
    // The conditional operator binds last, so both tests together choose between 2 and 0.
    return iModo == kModoAdendoPCMSO && e.Status_PCMSOAdendo < 2 ? 2 : 0;
}

bool fCA_MapRisco(int iOpc, int iModo, int iEditavel)
{
    if (iEditavel <= 0)
        return false;
    switch (iOpc) {
    case 0:
        return iModo == kModoPPRA || iModo == kModoAdendoPPRA;
    case 1:
        return iModo == kModoPCMSO || iModo == kModoAdendoPCMSO;
    case 2:
        return iModo == kModoLTCAT;
    default:
        return false;
    }
}

bool fExisteEveSocial(const EstadoS1060& e)
{
    // An event id of 0 names no event, as on the server.
    const bool comEvento = !semValor(e.ID_EvS1060) && e.ID_EvS1060.toLongLong() != 0;
    // The three states go on with -1 for a null, so the shared rule can tell "not filled in" from
    // 0.
    return fS1060ImpedeExclusao(comEvento, inteiroOuMenosUm(e.S1060), inteiroOuMenosUm(e.tpOperacaoS1060),
                                inteiroOuMenosUm(e.StatusS1060));
}

bool fInativoAposAdendo(int iStatus, int iOpc_Adendo)
{
    // The two columns must disagree: (2, 0) and (0, 1) are inactive, while (2, 1) and (3, 0), the
    // state a new row starts in, are not.
    return (iStatus == 2 && iOpc_Adendo == 0) || (iStatus != 2 && iOpc_Adendo == 1);
}

// The tests run from the broadest to the row itself, and the first that fails names the refusal.
// Mode 4 looks at the row, mode 1 at the kind of action, and the remaining modes at the mark
// alone.
Recusa fGuardaEstrutura(AcaoEstrutura Acao, const ContextoGuarda& c)
{
    const bool inclusaoFilha = Acao == AcaoEstrutura::IncluirCargo || Acao == AcaoEstrutura::IncluirRisco;
    const bool exclusao = Acao == AcaoEstrutura::ExcluirAmbiente || Acao == AcaoEstrutura::ExcluirCargo
        || Acao == AcaoEstrutura::ExcluirRisco;
    if (c.iModo == kModoAdendoPPRA) {
        // A new environment has no parent row, so c.Linha is not consulted and the mark decides.
        if (Acao == AcaoEstrutura::IncluirAmbiente)
            return fCA_MapRisco(0, c.iModo, c.iEditavel) ? Recusa::Nenhuma : Recusa::SomenteConsulta;
        if (c.iStatus_PPRAAdendo == 2)
            return Recusa::SomenteConsulta;
        if (inclusaoFilha) {
            // This comes before the inactive test so that the user is first asked for the
            // addendum. In survey 3, a parent whose ID_AdendoSeq is still 0 gives InformeAdendo,
            // even if it is inactive as well.
            if (c.Linha.ID_AdendoSeq != c.iLevantamento)
                return Recusa::InformeAdendo;
            return fInativoAposAdendo(c.Linha.Status, c.Linha.Opc_Adendo) ? Recusa::SomenteConsulta : Recusa::Nenhuma;
        }
        // An addendum deletes just the rows it created itself; those of an earlier survey are
        // refused here, since they belong to that survey's record.
        return exclusao && c.Linha.ID_Levantamento != c.iLevantamento ? Recusa::SomenteConsulta : Recusa::Nenhuma;
    }
    if (c.iModo == kModoLTCAT) {
        // The LTCAT works on the environments and positions as they stand, so risks are the one
        // part of the structure it may add or delete.
        if (Acao == AcaoEstrutura::IncluirRisco || Acao == AcaoEstrutura::ExcluirRisco)
            return c.iEditavel == 0 ? Recusa::SomenteConsulta : Recusa::Nenhuma;
        return Recusa::SomenteConsulta;
    }
    // Part 0 accepts modes 0 and 4, and 4 has already returned. Hence mode 0 passes with a raised
    // mark, and modes 2, 5 and unknown ones are refused.
    return fCA_MapRisco(0, c.iModo, c.iEditavel) ? Recusa::Nenhuma : Recusa::SomenteConsulta;
}

QString fMsgInformeAdendo()
{
    return QStringLiteral("Não é possível realizar essa operação. Informe primeiramente qual o ADENDO que está dando "
                          "origem a alteração.");
}

InclusaoAgente fInclusaoAgente(int iModo, int iLevantamento, bool bAtivo, const QVariant& vFlagLevantamento0)
{
    InclusaoAgente d;
    // In an addendum the flag of survey 0 plays no part; in the initial survey, below, bAtivo
    // plays none.
    if (iLevantamento > 0) {
        d.Decisao = bAtivo ? DecisaoAgente::JaAtivo : DecisaoAgente::Inclui;
        return d;
    }
    // An invalid flag means that survey 0 has no row of the agent, and the default decision,
    // Inclui, stands. A valid but null flag means the row exists, and ends in Mantem.
    if (!vFlagLevantamento0.isValid())
        return d;
    if ((iModo == kModoLTCAT || iModo == kModoPPRA) && !vFlagLevantamento0.isNull() && vFlagLevantamento0.toInt() == 1) {
        d.Decisao = DecisaoAgente::Reativa;
        d.sCampo = iModo == kModoLTCAT ? QStringLiteral("LTCAT") : QStringLiteral("PPRA");
        return d;
    }
    d.Decisao = DecisaoAgente::Mantem;
    return d;
}

QString fMsgAgenteAtivo(const QString& sAgente)
{
    return QStringLiteral("Não é possível incluir um novo agente (%1), sem antes desativar o anterior.").arg(sAgente);
}

QList<AgenteDecidido> fDecideSelecao(ClientDataSet& Selecionados, const QList<RiscoExistente>& Existentes, int iModo,
                                     int iLevantamento)
{
    // A column the selection lacks is treated like a null one, so the picker's dataset need not
    // carry every field.
    const auto valor = [&](const char* campo) {
        const Field* f = Selecionados.FindField(QString::fromLatin1(campo));
        return f && !f->IsNull() ? f->Value() : QVariant();
    };
    const auto inteiroOu = [&](const char* campo, int padrao) {
        const QVariant v = valor(campo);
        return v.isNull() || !v.isValid() ? padrao : v.toInt();
    };
    QList<AgenteDecidido> r;
    for (Selecionados.First(); !Selecionados.Eof(); Selecionados.Next()) {
        AgenteDecidido a;
        a.Agente.ID_Risco = inteiroOu("ID_Risco", 0);
        a.Agente.ID_Agente = inteiroOu("ID_Agente", 0);
        a.Agente.Limite_Tolerancia = valor("Limite_Tolerancia");
        a.Agente.ID_UniMedida = valor("ID_UniMedida");
        // The fallback is the value the structure was initialised with, so a missing flag leaves
        // its default untouched.
        a.Agente.PPRA = inteiroOu("PPRA", a.Agente.PPRA);
        a.Agente.LTCAT = inteiroOu("LTCAT", a.Agente.LTCAT);
        a.Agente.PCMSO = inteiroOu("PCMSO", a.Agente.PCMSO);
        a.Agente.ASO = inteiroOu("ASO", a.Agente.ASO);
        a.Agente.PPP = inteiroOu("PPP", a.Agente.PPP);
        a.Agente.S2240 = inteiroOu("S2240", a.Agente.S2240);
        a.sDescricao = valor("Dsc_Agente").toString();
        bool ativo = false;
        QVariant flag;
        for (const RiscoExistente& e : Existentes) {
            if (e.ID_Agente != a.Agente.ID_Agente)
                continue;
            // In an addendum a row of its own survey is present whatever its
            // state: the addendum has the agent already.
            ativo = ativo || (e.Status == 0 && e.Opc_Adendo == 0)
                || (iLevantamento > 0 && e.ID_Levantamento == iLevantamento);
            // Only the row of the initial survey supplies the flag. Mode 1 reads LTCAT and the
            // others PPRA, the same column that fInclusaoAgente names in sCampo.
            if (e.ID_Levantamento == 0) {
                const QVariant f = iModo == kModoLTCAT ? e.LTCAT : e.PPRA;
                // An unset flag becomes a null integer, which is still valid. Left invalid, it
                // would look as if there were no row, and the agent would be included a second
                // time.
                flag = f.isValid() ? f : QVariant(QMetaType::fromType<int>());
            }
        }
        a.Inclusao = fInclusaoAgente(iModo, iLevantamento, ativo, flag);
        r << a;
    }
    return r;
}

bool fRecusaExcluirRiscoLTCAT(int iModo, int iOrig_Registro)
{
    return iModo == kModoLTCAT && iOrig_Registro != 2;
}

QString fMsgRiscoNaoLTCAT(const QString& sAgente)
{
    return QStringLiteral("Não é possível efetuar esta operação. Este registro (%1) não foi lançado pelo LTCAT.")
        .arg(sAgente);
}

std::optional<TColor> fCorAmbienteCargo(int iStatus, int iOpc_Adendo)
{
    // The second case needs a status below 2, so (3, 1) keeps the grid's colour.
    if ((iStatus == 2 && iOpc_Adendo == 0) || (iStatus < 2 && iOpc_Adendo == 1))
        return kCorInativo;
    return std::nullopt;
}

std::optional<TColor> fCorRisco(int iStatus, int iOpc_Adendo, const QString& sCorRisco, int iTipo_Risco)
{
    // Either mark alone is enough here, unlike the two colour functions for the other lists; the
    // group's colour is asked for only when the risk is active.
    if (iStatus == 1 || iOpc_Adendo == 1)
        return kCorInativo;
    return fCorGrupoRisco(sCorRisco, iTipo_Risco);
}

std::optional<TColor> fCorExame(int iStatus, int iOpc_Adendo)
{
    // Exactly one of the marks must be set: (1, 0) and (0, 1) are grey, (1, 1) is not.
    if ((iStatus == 1 && iOpc_Adendo == 0) || (iStatus == 0 && iOpc_Adendo == 1))
        return kCorInativo;
    return std::nullopt;
}

ItensLevantamento fItensLevantamento(int iID_Adendo, int iID_AdendoSeq, int iLevantamentoAtual)
{
    ItensLevantamento r;
    r.Itens << fTextoLevantamento(iID_Adendo);
    if (iID_Adendo != iLevantamentoAtual)
        r.Itens << fTextoLevantamento(iLevantamentoAtual);
    // Index 1 exists only when two surveys were listed. With ID_Adendo 0, ID_AdendoSeq 3 and
    // current survey 3, the list has two items and the second is chosen; with ID_Adendo 3 there is
    // one item, so 0.
    r.iSelecionado = iID_Adendo == iID_AdendoSeq || r.Itens.size() < 2 ? 0 : 1;
    return r;
}

bool fRiscosDoGrupo(int iModo, bool bGrupo)
{
    return iModo == kModoPPRA && bGrupo;
}

// Each level depends on the one above: positions need an environment, and the lower list needs a
// position, or just an environment when it holds the group's risks. Editing and deleting also need
// a row in the list itself.
BotoesListas fBotoesListas(const EstadoListas& e)
{
    BotoesListas b;
    const bool ambientes = e.bAmbientesAbertos && !e.bAmbientesVazio;
    const bool cargos = e.bCargosAbertos && !e.bCargosVazio;
    b.bEdAmbiente = b.bExAmbiente = ambientes;
    b.bInCargo = ambientes;
    b.bEdCargo = b.bExCargo = b.bInCargo && cargos;
    if (e.bAbaExames)
        b.bInInferior = e.bInferiorAberto && !e.bCargosVazio;
    else if (fRiscosDoGrupo(e.iModo, e.bGrupo))
        b.bInInferior = ambientes;
    else
        b.bInInferior = cargos;
    b.bEdInferior = b.bExInferior = b.bInInferior && e.bInferiorAberto && !e.bInferiorVazio;
    return b;
}

QList<QPair<QString, QVariant>> fPadroesNovoAmbiente(int iLevantamento, int iID_Usu_Cad)
{
    // All three survey columns get the current survey. In an addendum this is what lets
    // fGuardaEstrutura accept children under the new row and its deletion.
    return {{QStringLiteral("Insalubre"), 0},
            {QStringLiteral("InsalubrePct"), 1},
            {QStringLiteral("Periculoso"), 0},
            {QStringLiteral("PericulosoPct"), 1},
            {QStringLiteral("Opc_Adendo"), 0},
            {QStringLiteral("Status"), 3},
            {QStringLiteral("ID_Levantamento"), iLevantamento},
            {QStringLiteral("ID_Adendo"), iLevantamento},
            {QStringLiteral("ID_AdendoSeq"), iLevantamento},
            {QStringLiteral("ID_Usu_Cad"), iID_Usu_Cad}};
}

QList<QPair<QString, QVariant>> fPadroesNovoCargo(int iLevantamento, int iID_Usu_Cad)
{
    QList<QPair<QString, QVariant>> v{{QStringLiteral("GFIP"), 99},        {QStringLiteral("Tipo_Jornada"), 0},
                                      {QStringLiteral("Jornada_Diaria"), 800}, {QStringLiteral("Tipo_Reveza"), 0},
                                      {QStringLiteral("Tipo_AtivLev"), 0}};
    // Fills ChkList1EPI to ChkList5EPI.
    for (int i = 1; i <= 5; ++i)
        v.append({QStringLiteral("ChkList%1EPI").arg(i), 0});
    // The rest as an environment's.
    v << fPadroesNovoAmbiente(iLevantamento, iID_Usu_Cad);
    return v;
}

QString fPastaFotosMapa(qint64 iCliente, qint64 iMapa)
{
    // The path has no closing backslash; the callers add what follows it. Client 12 and map 34
    // give Documentos\ID_CLI12\PPRA\ID_MR34.
    return QStringLiteral("Documentos\\ID_CLI%1\\PPRA\\ID_MR%2").arg(iCliente).arg(iMapa);
}

QString fComandoExcluiAmbiente(qint64 iMapa, qint64 iLotacao, qint64 iCliente)
{
    // Map 34, environment 5 and client 12 give E34;5;Documentos\ID_CLI12\PPRA\ID_MR34\; with the
    // folder's closing backslash before the last semicolon.
    return QStringLiteral("E%1;%2;%3\\;").arg(iMapa).arg(iLotacao).arg(fPastaFotosMapa(iCliente, iMapa));
}

QString fComandoExcluiCargo(qint64 iMapa, qint64 iLotacao, qint64 iCargo, qint64 iCliente)
{
    // %2 and %3 occur twice, and arg() fills both places: environment 5 and position 9 appear in
    // the condition and again in the folder name ST5FC9. The path goes in last, as %4.
    return QStringLiteral("EID_MapRisco = %1 AND ID_Lotacao = %2 AND ID_Cargo = %3;%4\\ST%2FC%3;")
        .arg(iMapa)
        .arg(iLotacao)
        .arg(iCargo)
        .arg(fPastaFotosMapa(iCliente, iMapa));
}

QString fComandoRiscoIncluido(qint64 iEmpresa, qint64 iContrato, qint64 iAgente, qint64 iUsuario)
{
    // The values are told apart by position alone, so their order is part of the format: company
    // 1, contract 2, agent 3 and user 4 give I1;2;3;4;
    return QStringLiteral("I%1;%2;%3;%4;").arg(iEmpresa).arg(iContrato).arg(iAgente).arg(iUsuario);
}

QString fFiltroAmbientesMapa()
{
    return QStringLiteral("AmbientesMapa");
}

QString fFiltroCargosMapa()
{
    return QStringLiteral("CargosMapa");
}

} // namespace vemo::riskmaps
