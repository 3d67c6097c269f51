/*
 * Prints, for the positions of a risk map or of one addendum, the environment, the risk factors
 * and the names of the active workers in two columns. There is no detail band: the content hangs
 * as a chain of child bands from the position group's heading, and the main data set serves to
 * step from one position to the next. pCarrega loads the positions, risks and workers and indexes
 * the last two by the same key. QRGroupCargoBeforePrint then looks both up for the current
 * position, fills the chain and switches its bands on or off.
 */
#include "UQR_PCMSOAnexoII.h"

#include "UAnexosProgramaRegras.h"

#include "packages/support/UFichaClinica.h"

#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"

namespace vemo::packs {

namespace {

// The positions of the map's environments with exams (a row per exam).
QString fSQLCargos(bool bAdendo)
{
    // The statement is put together from pieces, so a piece added later has to begin with its own
    // blank or comma. Exams are joined but not selected: the join limits the list to positions
    // that have exams. A position with 5 exams gives 5 equal rows, which the group turns into one
    // heading.
    QString s = QStringLiteral(
        "SELECT CMR.ID_Empresa, CMR.ID_Cliente, CMR.ID_Local, CMR.ID_MapRisco, CMR.ID_PrestPCMSO, CMRL.ID_Lotacao,"
        " CMRC.ID_Cargo, CL.Descricao AS Dsc_Lotacao, CC.Descricao AS Dsc_Cargo, GL.Descricao AS Dsc_GHELotacao,"
        " GC.Descricao AS Dsc_GHECargo, COALESCE(CMRL.Posicao, 9999) AS POSICAO_Lotacao,"
        " COALESCE(CMRC.Posicao, 9999) AS POSICAO_Cargo, CMRL.ID_GHE AS ID_GHELotacao, CMRC.ID_GHE AS ID_GHECargo");
    if (bAdendo)
        s += QStringLiteral(", CMRADO.ID_Adendo, CMRADO.Dta_ElabPCMSO AS Dta_ElabAdendoPCMSO");
    s += QStringLiteral(" FROM Cli_MRLotacoes CMRL");
    // Keeps only the environments whose ID_Levantamento is the addendum asked for. :ID_Adendo
    // exists in the text only in this case, and pCarrega binds it under the same flag.
    if (bAdendo)
        s += QStringLiteral(" INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMRL.ID_MapRisco"
                            " AND CMRL.ID_Adendo = CMRADO.ID_Adendo AND CMRL.ID_Levantamento = :ID_Adendo");
    // The order starts with the environment's ID and then the position's, which keeps the rows of
    // one group together; scattered rows would open the same heading more than once. The two GHE
    // joins are left joins, so a position without a group stays in the list with an empty cell.
    s += QStringLiteral(
        " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRL.ID_MapRisco"
        " INNER JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRL.ID_MapRisco AND CMRC.ID_Lotacao = CMRL.ID_Lotacao"
        " INNER JOIN Cli_MRExames CMRE ON CMRE.ID_MapRisco = CMRC.ID_MapRisco AND CMRE.ID_Lotacao = CMRC.ID_Lotacao"
        " AND CMRE.ID_Cargo = CMRC.ID_Cargo"
        " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
        " INNER JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
        " INNER JOIN Produtos E ON E.ID_Produto = CMRE.ID_Exame"
        " LEFT JOIN GHE GL ON GL.ID_GHE = CMRL.ID_GHE"
        " LEFT JOIN GHE GC ON GC.ID_GHE = CMRC.ID_GHE"
        " WHERE CMRL.ID_MapRisco = :ID_MapRisco"
        " ORDER BY CMRL.ID_Lotacao, Dsc_Lotacao, POSICAO_Lotacao, CMRC.ID_Cargo, Dsc_Cargo, POSICAO_Cargo");
    return s;
}

// The risks of the PCMSO (of the addendum: those it recorded).
QString fSQLRiscos(bool bAdendo)
{
    QString s = QStringLiteral(
        "SELECT CMRR.ID_MapRisco, CMRR.ID_Lotacao, CMRR.ID_Cargo, CMRR.ID_Risco AS ID_RISCO, R.Tipo_Risco,"
        " R.Descricao AS DSC_RISCO, A.Descricao AS DSC_AGENTE"
        " FROM Cli_MRRiscos CMRR");
    // The addendum is narrowed by who recorded the risk and the map by the PCMSO flag further
    // down, where 0 means included. The two filters are not combined.
    if (bAdendo)
        s += QStringLiteral(" INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = CMRR.ID_MapRisco"
                            " AND CMRR.ID_Adendo = CMRADO.ID_Adendo AND CMRR.ID_Levantamento = :ID_Adendo");
    s += QStringLiteral(" INNER JOIN Riscos R ON R.ID_Risco = CMRR.ID_Risco"
                        " INNER JOIN Agentes A ON A.ID_Agente = CMRR.ID_Agente"
                        " WHERE CMRR.ID_MapRisco = :ID_MapRisco");
    if (!bAdendo)
        s += QStringLiteral(" AND CMRR.PCMSO = 0");
    s += QStringLiteral(" ORDER BY CMRR.ID_Risco, DSC_AGENTE");
    return s;
}

// The workers whose active allocation follows the map (the addendum: each
// name once per position, for a map with addenda).
QString fSQLFuncionarios(bool bAdendo)
{
    QString s = QStringLiteral(
        "SELECT FL.ID_MapRisco, FL.ID_Lotacao, FL.ID_Cargo, P.Nome AS Nome_Funcionario"
        " FROM Func_Admissoes FA"
        " INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FA.ID_Admissao"
        " INNER JOIN Pessoas P ON P.ID_Pessoa = FA.ID_Funcionario");
    // Adds no column; it keeps the workers only if the map has an addendum. It also repeats a
    // worker once per addendum, 3 rows for a map with 3, which the GROUP BY below folds back into
    // one.
    if (bAdendo)
        s += QStringLiteral(" INNER JOIN Cli_MRAdendos CMRADO ON CMRADO.ID_MapRisco = FL.ID_MapRisco");
    // Only the map is bound here, in both variants, so the caller passes a parameter map without
    // ID_Adendo.
    s += QStringLiteral(" WHERE FL.Status = 0 AND FL.ID_MapRisco = :ID_MapRisco");
    if (bAdendo)
        s += QStringLiteral(" GROUP BY P.Nome, FL.ID_MapRisco, FL.ID_Lotacao, FL.ID_Cargo");
    // Sorted over the whole map by name, so that the names gathered for a position can come out
    // alphabetically.
    s += QStringLiteral(" ORDER BY Nome_Funcionario");
    return s;
}

// Left edge and width come from the caller because the two memos of workers share one band side by
// side. Wrapping and auto stretch let a long list grow past the initial height of 14.
ReportMemo* fMemo(Band* b, const QString& nome, double x, double w)
{
    auto* m = b->Add<ReportMemo>(nome, x, 2, w, 14);
    m->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    m->SetWordWrap(true);
    m->SetAutoStretch(true);
    return m;
}

} // namespace

TQRFrm_PCMSOAnexoII::TQRFrm_PCMSOAnexoII(bool bAdendo)
  : TQRFrm_AnexoPrograma(
        bAdendo ? "QRFrm_PCMSOAdendoAnexoII" : "QRFrm_PCMSOAnexoII", QStringLiteral("Vemo® q5 - ANEXO II PCMSO"),
        QStringLiteral("PROGRAMA DE CONTROLE MÉDICO DE SAÚDE OCUPACIONAL"),
        QStringLiteral("NR-32 - Item 32.2.3.1 (c) - Relação nominal dos trabalhadores, sua função, o local em que "
                       "desempenham suas atividades e o risco a que estão expostos."),
        QStringLiteral("PCMSO - TABELA II"), bAdendo,
        {QStringLiteral("Legenda:"),
         QStringLiteral("F:  Físico   Q: Químico   B: Biológico   E: Ergonômico   A: Acidentes    M: Mecânico    GHE: "
                        "Grupo Homogênio de Exposição ")}),
    m_adendo(bAdendo)
{
    CdsPCMSO_AnexoII = fCriaPrincipal("CdsPCMSO_AnexoII", [this] { pCarrega(); });
    CdsRiscos = fNovoCdsFicha(this, "CdsRiscos");
    CdsFuncionarios = fNovoCdsFicha(this, "CdsFuncionarios");
    const double w = kLarguraPaisagem;
    const double meia = w / 2;

    // Prints nothing, as its height is 0, but its break is needed: the position group's expression
    // does not hold the environment, so the same position in two consecutive environments would
    // otherwise share one heading.
    QRGroupSetor = QuickRep1->AddGroup(QStringLiteral("QRGroupSetor"),
                                       QStringLiteral("ID_Lotacao+Dsc_Lotacao+POSICAO_Lotacao"), 0);
    // The height of 67 is repeated in QRGroupCargoBeforePrint, which restores it after a collapsed
    // position. Change both together.
    QRGroupCargo = QuickRep1->AddGroup(QStringLiteral("QRGroupCargo"),
                                       QStringLiteral("ID_Cargo+Dsc_Cargo+POSICAO_Cargo"), 67);
    Band* c = QRGroupCargo;
    // Both rows split the width in halves: 170 for the title plus meia - 170 for the value on the
    // left, then 60 plus meia - 60 for the GHE on the right.
    fRotuloAnexo(c, QString(), 0, 8, 170, 18,
                 m_adendo ? QStringLiteral("LOTAÇÂO") : QStringLiteral("AMBIENTE DE TRABALHO"), 9, true, true);
    fRotuloAnexo(c, QStringLiteral("QRLbLotacao"), 170, 8, meia - 170, 18, {}, 9, false, true);
    fRotuloAnexo(c, QString(), meia, 8, 60, 18, QStringLiteral("GHE"), 9, true, true);
    fRotuloAnexo(c, QStringLiteral("QRLbGHELotacao"), meia + 60, 8, meia - 60, 18, {}, 9, false, true);
    fRotuloAnexo(c, QString(), 0, 30, 170, 18, QStringLiteral("CARGO"), 9, true, true);
    fRotuloAnexo(c, QStringLiteral("QRLbCargo"), 170, 30, meia - 170, 18, {}, 9, false, true);
    fRotuloAnexo(c, QString(), meia, 30, 60, 18, QStringLiteral("GHE"), 9, true, true);
    fRotuloAnexo(c, QStringLiteral("QRLbGHECargo"), meia + 60, 30, meia - 60, 18, {}, 9, false, true);
    QRGroupCargo->BeforePrint = [this](Band&, bool&) { QRGroupCargoBeforePrint(); };

    // From here on a band is the child of the one before it, which fixes the print order: factors
    // title, factors, workers title, workers.
    ChildBandFatoresTitulo = c->AddChild(QStringLiteral("ChildBandFatoresTitulo"), 20);
    fRotuloAnexo(ChildBandFatoresTitulo, QString(), 0, 2, w, 18, QStringLiteral("FATORES DE RISCO"), 9, true, true)
        ->SetColor(QColor(0xE6, 0xE6, 0xE6));
    ChildBandFatores = ChildBandFatoresTitulo->AddChild(QStringLiteral("ChildBandFatores"), 18);
    QRMFatores_Risco = fMemo(ChildBandFatores, QStringLiteral("QRMFatores_Risco"), 4, w - 8);
    ChildBandFuncionariosTitulo = ChildBandFatores->AddChild(QStringLiteral("ChildBandFuncionariosTitulo"), 20);
    // One heading for each half of the page, above the two memos of names.
    for (int i = 0; i < 2; ++i)
        fRotuloAnexo(ChildBandFuncionariosTitulo, QString(), i * meia, 2, meia, 18, QStringLiteral("Funcionarios"), 9,
                     true, true)
            ->SetColor(QColor(0xE6, 0xE6, 0xE6));
    ChildBandFuncionarios = ChildBandFuncionariosTitulo->AddChild(QStringLiteral("ChildBandFuncionarios"), 18);
    QRMFuncionarios1 = fMemo(ChildBandFuncionarios, QStringLiteral("QRMFuncionarios1"), 4, meia - 8);
    QRMFuncionarios2 = fMemo(ChildBandFuncionarios, QStringLiteral("QRMFuncionarios2"), meia + 4, meia - 8);
}

// The data sets are closed before the data module, a direct child of this form, is deleted. If
// there is none, findChild returns null and the delete has no effect.
void TQRFrm_PCMSOAnexoII::FormClose()
{
    CursorEspera espera;
    for (ClientDataSet* c : {CdsPCMSO_AnexoII, CdsRiscos, CdsFuncionarios})
        c->Close();
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

void TQRFrm_PCMSOAnexoII::pCarrega()
{
    QRGroupSetor->SetHeight(0);
    pLimpaCabecalhoRodape();
    // The base's first value is the client, which the statements do not need.
    const QList<qint64> p = fParametros(2);
    // "12;345;" gives map 345 for the map's table, where 12 is the client; "345;3;" gives map 345
    // and addendum 3.
    const qint64 mapa = m_adendo ? p[0] : p[1];
    QVariantMap parametros{{QStringLiteral("ID_MapRisco"), mapa}};
    if (m_adendo)
        parametros.insert(QStringLiteral("ID_Adendo"), p[1]);
    DM1->pRetornaDataSetServer(CdsPCMSO_AnexoII, fSQLCargos(m_adendo), parametros);
    DM1->pRetornaDataSetServer(CdsRiscos, fSQLRiscos(m_adendo), parametros);
    // The statements for the workers and the signature do not use :ID_Adendo, so they get a set of
    // parameters with the map alone.
    QVariantMap soMapa{{QStringLiteral("ID_MapRisco"), mapa}};
    DM1->pRetornaDataSetServer(CdsFuncionarios, fSQLFuncionarios(m_adendo), soMapa);
    // One key for both indexes. QRGroupCargoBeforePrint must supply its values in this same order.
    const QString chave = QStringLiteral("ID_MapRisco;ID_Lotacao;ID_Cargo");
    m_ixRiscos = IndiceLinhas(CdsRiscos, chave);
    m_ixFuncionarios = IndiceLinhas(CdsFuncionarios, chave);

    // Number and date are read from the first row, hence the empty caption when the addendum has
    // no positions.
    if (m_adendo)
        QRLbAdendo->SetCaption(CdsPCMSO_AnexoII->IsEmpty()
                                   ? QString()
                                   : fRotuloAdendo(CdsPCMSO_AnexoII->FieldByName(QStringLiteral("ID_Adendo"))->Value(),
                                                   CdsPCMSO_AnexoII->FieldByName(QStringLiteral("Dta_ElabAdendoPCMSO"))
                                                       ->Value()));
    // With no positions the provider and client are not loaded, but the signature below still is,
    // since it needs only the map.
    if (!CdsPCMSO_AnexoII->IsEmpty()) {
        pCarregaPrestador("ID_PrestPCMSO", mapa);
        pCarregaCliente(mapa, true);
    }
    // The coordinating doctor; for an addendum without one, the last of the
    // map's PCMSO responsibles in the elaboration.
    pCarregaAssinatura(m_adendo ? QStringLiteral("COALESCE(MR.ID_MedCoord, (SELECT MAX(R.ID_Profissional) FROM"
                                                 " Cli_RespPCMSO R WHERE R.ID_MapRisco = MR.ID_MapRisco AND"
                                                 " R.Elaboracao = 0))")
                                : QStringLiteral("MR.ID_MedCoord"),
                       "Ass_MedCoord", soMapa, false);
}

void TQRFrm_PCMSOAnexoII::QRGroupCargoBeforePrint()
{
    ClientDataSet* a = CdsPCMSO_AnexoII;
    const QVariantList chave{a->FieldByName(QStringLiteral("ID_MapRisco"))->Value(),
                             a->FieldByName(QStringLiteral("ID_Lotacao"))->Value(),
                             a->FieldByName(QStringLiteral("ID_Cargo"))->Value()};
    QStringList nomes;
    // Moving the cursors of the workers and risks does not disturb the main data set, which drives
    // the report.
    for (int l : m_ixFuncionarios.Linhas(chave)) {
        CdsFuncionarios->SetRecNo(l);
        nomes << texto(CdsFuncionarios, "Nome_Funcionario");
    }
    QList<QPair<QVariant, QString>> riscos;
    for (int l : m_ixRiscos.Linhas(chave)) {
        CdsRiscos->SetRecNo(l);
        riscos.append({CdsRiscos->FieldByName(QStringLiteral("Tipo_Risco"))->Value(), texto(CdsRiscos, "DSC_AGENTE")});
    }
    // The names decide whether the position appears at all; risks alone are not enough.
    const bool comFuncionarios = !nomes.isEmpty();

    // A position without active workers prints nothing.
    QRGroupCargo->SetHeight(comFuncionarios ? 67 : 0);
    Band* c = QRGroupCargo;
    // findChild returns null for an unknown name and the calls below use the result directly, so
    // the names must match those given in the constructor.
    const auto rotulo = [c](const char* nome) { return c->findChild<ReportLabel*>(QLatin1String(nome)); };
    rotulo("QRLbLotacao")->SetCaption(texto(a, "Dsc_Lotacao"));
    rotulo("QRLbGHELotacao")->SetCaption(texto(a, "Dsc_GHELotacao"));
    rotulo("QRLbCargo")->SetCaption(texto(a, "Dsc_Cargo"));
    rotulo("QRLbGHECargo")->SetCaption(texto(a, "Dsc_GHECargo"));

    // The flags are set in both directions because the bands are reused for the next position.
    // With 4 workers and no risks, the two factor bands are off and the two worker bands on; with
    // risks but no workers, the four are off.
    ChildBandFatoresTitulo->SetEnabled(comFuncionarios && !riscos.isEmpty());
    ChildBandFatores->SetEnabled(comFuncionarios && !riscos.isEmpty());
    // Cleared even when there is nothing to add, so the factors of the previous position do not
    // remain in the memo.
    QRMFatores_Risco->Lines().clear();
    if (!riscos.isEmpty())
        QRMFatores_Risco->Lines() << fFatoresRisco(riscos, PrefixosRisco::ListaNR32);

    ChildBandFuncionariosTitulo->SetEnabled(comFuncionarios);
    ChildBandFuncionarios->SetEnabled(comFuncionarios);
    // Both memos are set from the split, also when it is empty, which replaces the names of the
    // position before.
    const ColunasFuncionarios colunas = fColunasFuncionarios(nomes);
    QRMFuncionarios1->SetLines(colunas.primeira);
    QRMFuncionarios2->SetLines(colunas.segunda);
}

#ifdef VEMO_PACOTE_ADENDO
// The build of the addendum package registers the addendum's class and the other build the map's,
// from this same source.
VEMO_REGISTER_CLASS(TQRFrm_PCMSOAdendoAnexoII);
#else
VEMO_REGISTER_CLASS(TQRFrm_PCMSOAnexoII);
#endif

} // namespace vemo::packs

#include "moc_UQR_PCMSOAnexoII.cpp"
