/*
 * Builds the whole referral page in the constructor with blank value labels, then fills them while
 * the report prints. The report's BeforePrint loads one row into CdsEncEspecialista and fills the
 * letterhead, and the title and detail handlers copy that row into the labels. Those handlers only
 * read the dataset, so the load has to come first. The title handler also writes the request text,
 * whose label sits in the detail band, which relies on the title being handled before the detail.
 */
#include "UQR_EncEspecialista.h"

#include "UQR_Clinicos.h"

#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"

#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Band.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

namespace vemo::packs {

namespace {

// The referral's row: the attendance and the exam row asked for, the
// client, the employee with his personal and additional data, the
// attendance's workplace and position, the exam's specialty, and the
// signing professional. Name and council number prefer the exam row's
// professional (PCM), the council's state prefers the attendance's doctor
// (PC); a CREFITO number has no state.
const char* const kSQLEncEspecialista =
    "SELECT A.ID_Empresa, CLI.Nome AS Nome_Cliente, CLI.Nro_Docto AS CNPJ, F.Nome AS Nome_Funcionario,"
    " F.Nro_Docto AS CPF, F.IE_RG AS RG, FPF.Dta_Nascimento AS DTA_NASCIMENTO, A.Dta_Atestado,"
    " CASE FPF.Sexo WHEN 0 THEN 'Masculino' WHEN 1 THEN 'Feminino' END AS SEXO,"
    " CASE FPF.Est_Civil WHEN 0 THEN 'Não Informado' WHEN 1 THEN 'Solteiro(a)' WHEN 2 THEN 'Casado(a)'"
    " WHEN 3 THEN 'Viúvo(a)' WHEN 4 THEN 'Seperado(a)' WHEN 5 THEN 'Divorciado(a)' WHEN 6 THEN 'Outro' END"
    " AS Est_Civil,"
    " CASE FAD.Raca WHEN 0 THEN 'Não Informado' WHEN 1 THEN 'Branca' WHEN 2 THEN 'Negra' WHEN 3 THEN 'Parda'"
    " WHEN 4 THEN 'Amarela' END AS Raca,"
    " CASE FAD.Tipo_Sanguineo WHEN 0 THEN '' WHEN 1 THEN 'A+' WHEN 2 THEN 'A-' WHEN 3 THEN 'B+' WHEN 4 THEN 'B-'"
    " WHEN 5 THEN 'O+' WHEN 6 THEN 'O-' WHEN 7 THEN 'AB+' WHEN 8 THEN 'AB-' END AS Tipo_Sanguineo,"
    " CL.Descricao AS Dsc_Lotacao, CG.Descricao AS Dsc_Cargo, ESP.Descricao AS Especialista, AE.DeveLaudo,"
    " CASE WHEN AE.ID_Profissional IS NOT NULL THEN MED.Nome ELSE MD.Nome END AS Medico,"
    " CASE WHEN A.ID_Medico IS NOT NULL THEN 'CRM Nº'"
    " WHEN AE.ID_Profissional IS NOT NULL THEN"
    " CASE WHEN PCM.Nro_CRM IS NOT NULL THEN 'CRM Nº' WHEN PCM.Nro_CRFa IS NOT NULL THEN 'CRFa Nº'"
    " WHEN PCM.Nro_COREN IS NOT NULL THEN 'COREN Nº' WHEN PCM.Nro_CREFITO IS NOT NULL THEN 'CREFITO Nº' END"
    " END AS Tipo_Medico,"
    " CASE WHEN AE.ID_Profissional IS NOT NULL THEN"
    " CASE WHEN PCM.Nro_CRM IS NOT NULL THEN 'CRM Nº' || PCM.Nro_CRM"
    " WHEN PCM.Nro_CRFa IS NOT NULL THEN 'CRFa Nº' || PCM.Nro_CRFa"
    " WHEN PCM.Nro_COREN IS NOT NULL THEN 'COREN Nº' || PCM.Nro_COREN"
    " WHEN PCM.Nro_CREFITO IS NOT NULL THEN 'CREFITO Nº' || PCM.Nro_CREFITO END"
    " WHEN A.ID_Medico IS NOT NULL THEN PC.Nro_CRM END AS NRO_DOCTO,"
    " CASE WHEN A.ID_Medico IS NOT NULL THEN PC.UF_CRM"
    " WHEN AE.ID_Profissional IS NOT NULL THEN"
    " CASE WHEN PCM.Nro_CRM IS NOT NULL THEN PCM.UF_CRM WHEN PCM.UF_CRFa IS NOT NULL THEN PCM.UF_CRFa"
    " WHEN PCM.UF_COREN IS NOT NULL THEN PCM.UF_COREN END"
    " END AS UF_DOCTO"
    " FROM Atendimentos A"
    " INNER JOIN Atend_Exames AE ON A.ID_Atendimento = AE.ID_Atendimento"
    " INNER JOIN Pessoas CLI ON A.ID_Cliente = CLI.ID_Pessoa"
    " INNER JOIN Pessoas F ON A.ID_Funcionario = F.ID_Pessoa"
    " INNER JOIN Pess_Fisica FPF ON F.ID_Pessoa = FPF.ID_Pessoa"
    " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = A.ID_Lotacao"
    " LEFT JOIN Cli_Cargos CG ON CG.ID_Cargo = A.ID_Cargo"
    " LEFT JOIN Func_Ad FAD ON F.ID_Pessoa = FAD.ID_Funcionario"
    " INNER JOIN Especialidades ESP ON AE.ID_Especialista = ESP.ID_Especialidade"
    " LEFT JOIN Pessoas MD ON A.ID_Medico = MD.ID_Pessoa"
    " LEFT JOIN Prof_Cfg PC ON MD.ID_Pessoa = PC.ID_Profissional"
    " LEFT JOIN Pessoas MED ON AE.ID_Profissional = MED.ID_Pessoa"
    " LEFT JOIN Prof_Cfg PCM ON MED.ID_Pessoa = PCM.ID_Profissional"
    " WHERE A.ID_Atendimento = :ID_Atendimento AND AE.ID_Exame = :ID_Exame";

// Right edge that the bands here share. The widths of the cells in a grid row add up to it, for
// example 538 + 180 = 718, so widening one cell means narrowing another in the same row.
constexpr double kLargura = 718;
// Height of a grid row. The caption takes 12 units from y + 2 and the value 16 units from y + 14,
// ending at y + 30, which leaves 2 units above the next row.
constexpr double kLinhaGrade = 32;
// The grid starts under the title, which ends at 24. Four rows reach 30 + 4 * 32 = 158, and the
// extra unit of the last border gives 159, the height passed for TitleBand1. A fifth row needs a
// taller band.
constexpr double kTopoGrade = 30;

// A line of underscores to write on by hand, as long as the width holds.
QString fLinhaEscrever(const QFont& Fonte, double dLargura)
{
    // The cast drops the fraction, so the line stays within the measured width: were an underscore
    // 8.5 wide, a width of 470 would give 55.29 and so 55 characters. The font passed must be the
    // one set on the label, or the count no longer matches what is printed.
    return QString(int(dLargura / TextMetrics::Width(Fonte, QStringLiteral("_"))), QLatin1Char('_'));
}

// The request by the exam row's DeveLaudo (0, and NULL, ask for the report
// back).
QString fTextoSolicitacao(bool bDeveLaudo)
{
    // Starts in lower case because it continues the printed sentence "Envio-lhe o funcionário
    // acima com ...", after the blank lines left for handwriting. The optional second sentence
    // brings its own leading space.
    const QString texto = QStringLiteral("para fins do seu parecer, orientação e conduta em relatório sucinto.");
    return bDeveLaudo ? texto + QStringLiteral(" Devendo retornar o laudo e seus resultados em anexo.") : texto;
}

} // namespace

// Lays out the bands once, with fixed texts in place and value labels empty. No data is read here;
// the three handlers bound at the end do that when the report runs.
TQRFrm_EncEspecialista::TQRFrm_EncEspecialista()
{
    setObjectName(QStringLiteral("QRFrm_EncEspecialista"));
    SetCaption(QStringLiteral("QRFrm_EncEspecialista"));
    // Created ahead of the report, since fNovoRelatorioFicha takes the dataset as the source of
    // the report's rows.
    CdsEncEspecialista = fNovoCdsFicha(this, "CdsEncEspecialista");
    QuickRep1 = fNovoRelatorioFicha(this, QStringLiteral("Vemo® q5 - Encaminhamento ao Especialista"), CdsEncEspecialista);
    QuickRep1->PreviewOptions().maximized = true;
    QuickRep1->PreviewOptions().zoom = 100;

    const QFont legenda = ReportFont(QStringLiteral("Arial"), 7, fsBold);
    const QFont valor = ReportFont(QStringLiteral("Arial"), 9);
    const QFont texto = ReportFont(QStringLiteral("Arial"), 11);
    // Leaving out the last argument gives an empty label, to be filled by a handler. The label is
    // returned so that the caller can keep the pointer or change its alignment.
    const auto rotulo = [](Band* b, const char* nome, double x, double y, double w, double h, const QFont& fonte,
                           const QString& sTexto = {}) {
        auto* l = b->Add<ReportLabel>(QLatin1String(nome), x, y, w, h);
        l->SetFont(fonte);
        l->SetCaption(sTexto);
        return l;
    };

    // Under the letterhead: the emission's date and time at the right, then a rule.
    PageHeaderBand1 = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 22);
    rotulo(PageHeaderBand1, "QRLbEmissao", 520, 2, 50, 14, ReportFont(QStringLiteral("Arial"), 8, fsBold),
           QStringLiteral("Emissão:"));
    // Spans 570 to 718, so right alignment puts the date and time against the page's right edge.
    QRSysData1 = PageHeaderBand1->Add<ReportSysData>(QStringLiteral("QRSysData1"), 570, 2, 148, 14);
    QRSysData1->SetData(SysDataKind::DateTime);
    QRSysData1->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    QRSysData1->SetAlignment(Qt::AlignRight);
    PageHeaderBand1->Add<ReportShape>(QString(), 0, 19, kLargura, 1)->SetShape(ShapeType::HorLine);

    // The title over the identification grid: a bold caption with its value under it, in ruled cells.
    TitleBand1 = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 159);
    auto* titulo = rotulo(TitleBand1, "QRLbTitulo", 0, 4, kLargura, 20, ReportFont(QStringLiteral("Arial"), 12, fsBold),
                          QStringLiteral("ENCAMINHAMENTO AO ESPECIALISTA"));
    titulo->SetAlignment(Qt::AlignHCenter);
    // Draws one cell and returns its value label, the part the title handler fills. Rows count
    // from 0: for row 2, y is 30 + 2 * 32 = 94, the caption goes to 96 and the value to 108.
    const auto celula = [&](const char* nome, const QString& sLegenda, int iLinha, double x, double w) {
        const double y = kTopoGrade + iLinha * kLinhaGrade;
        // One unit taller than the row pitch, so that the bottom border falls on the top border of
        // the next row. Row 0 covers 30 to 63 and row 1 starts at 62; without the extra unit the
        // rules would print double.
        TitleBand1->Add<ReportShape>(QString(), x, y, w, kLinhaGrade + 1)->SetShape(ShapeType::Rectangle);
        // The caption gets no object name because nothing looks it up later. Both labels are inset
        // by 3 on either side, hence w - 6, to keep the text off the border.
        rotulo(TitleBand1, "", x + 3, y + 2, w - 6, 12, legenda, sLegenda);
        return rotulo(TitleBand1, nome, x + 3, y + 14, w - 6, 16, valor);
    };
    QRLbNome_Cliente = celula("QRLbNome_Cliente", QStringLiteral("Empresa"), 0, 0, 538);
    QRLbCNPJ = celula("QRLbCNPJ", QStringLiteral("CNPJ"), 0, 538, 180);
    QRLbNome_Funcionario = celula("QRLbNome_Funcionario", QStringLiteral("Funcionário"), 1, 0, 538);
    QRLbCPF = celula("QRLbCPF", QStringLiteral("CPF"), 1, 538, 180);
    // This row holds six cells: 130 + 110 + 100 + 128 + 120 + 130 = 718. The x of a cell is the
    // sum of the widths before it, so changing one width moves the cells to its right.
    QRLbRG = celula("QRLbRG", QStringLiteral("RG"), 2, 0, 130);
    QRLbIdade = celula("QRLbIdade", QStringLiteral("Idade"), 2, 130, 110);
    QRLbSexo = celula("QRLbSexo", QStringLiteral("Sexo"), 2, 240, 100);
    QRLbEst_Civil = celula("QRLbEst_Civil", QStringLiteral("Estado Civil"), 2, 340, 128);
    QRLbRaca = celula("QRLbRaca", QStringLiteral("Raça "), 2, 468, 120);
    QRLbTipo_Sanguineo = celula("QRLbTipo_Sanguineo", QStringLiteral("Tipo Sanguíneo"), 2, 588, 130);
    QRLbDsc_Lotacao = celula("QRLbDsc_Lotacao", QStringLiteral("Ambiente de Trabalho"), 3, 0, 359);
    QRLbDsc_Cargo = celula("QRLbDsc_Cargo", QStringLiteral("Cargo"), 3, 359, 359);

    // The referral itself.
    DetailBand1 = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 711);
    rotulo(DetailBand1, "QRLbAo", 0, 40, 26, 18, texto, QStringLiteral("Ao"));
    // Starts at 28, just after the 26 units of "Ao", so the two labels read as one line. It is
    // separate because the specialty is bold and comes from the data.
    QRLbEspecialista = rotulo(DetailBand1, "QRLbEspecialista", 28, 40, 690, 18, ReportFont(QStringLiteral("Arial"), 11, fsBold));
    rotulo(DetailBand1, "QRLbEnvio", 0, 90, 250, 18, texto, QStringLiteral("Envio-lhe o funcionário acima com"));
    rotulo(DetailBand1, "QRLbEnvioLinha", 248, 90, 470, 18, texto, fLinhaEscrever(texto, 470));
    rotulo(DetailBand1, "QRLbEnvioLinha2", 0, 118, kLargura, 18, texto, fLinhaEscrever(texto, kLargura));
    // Two lines high and wrapped, because the request becomes longer when the report is asked
    // back. The remarks heading at 220 leaves room under its end at 186.
    QRLbSolicitacao = rotulo(DetailBand1, "QRLbSolicitacao", 0, 146, kLargura, 40, texto);
    QRLbSolicitacao->SetWordWrap(true);
    rotulo(DetailBand1, "QRLbConsideracoes", 0, 220, 200, 18, ReportFont(QStringLiteral("Arial"), 11, fsBold),
           QStringLiteral("Considerações:"));
    // Three writing lines, at 250, 280 and 310, clear of the place-and-date line at 400.
    for (int i = 0; i < 3; ++i)
        rotulo(DetailBand1, "", 0, 250 + 30 * i, kLargura, 18, texto, fLinhaEscrever(texto, kLargura));
    auto* localData = rotulo(DetailBand1, "QRLbLocalData", 0, 400, kLargura, 18, texto,
                             QStringLiteral("______________________, ______ de __________________ de _________"));
    localData->SetAlignment(Qt::AlignHCenter);
    // The signature rule is centred on the page: (718 - 300) / 2 = 209. The two labels under it
    // are 500 wide and start at (718 - 500) / 2 = 109, so their centred text shares the same axis.
    DetailBand1->Add<ReportShape>(QString(), 209, 520, 300, 1)->SetShape(ShapeType::HorLine);
    QRLbMedico = rotulo(DetailBand1, "QRLbMedico", 109, 524, 500, 16, ReportFont(QStringLiteral("Arial"), 10, fsBold));
    QRLbNro_Docto = rotulo(DetailBand1, "QRLbNro_Docto", 109, 541, 500, 16, ReportFont(QStringLiteral("Arial"), 9));
    for (ReportLabel* l : {QRLbMedico, QRLbNro_Docto})
        l->SetAlignment(Qt::AlignHCenter);

    // The letterhead puts the contact line at the top of the footer; the page count is fixed.
    PageFooterBand1 = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 20);
    auto* pagina = rotulo(PageFooterBand1, "QRLbPagina", 518, 2, 200, 16, ReportFont(QStringLiteral("Times New Roman"), 8),
                          QStringLiteral("Página 1 de 1"));
    pagina->SetAlignment(Qt::AlignRight);

    // Bound after the labels exist, since the handlers use the label pointers. The print flag is
    // not passed on, so these handlers cannot suppress a band. The lambdas hold this and must not
    // run after the form is gone.
    QuickRep1->BeforePrint = [this](Report& r, bool&) { QuickRep1BeforePrint(r); };
    TitleBand1->BeforePrint = [this](Band&, bool&) { TitleBand1BeforePrint(); };
    DetailBand1->BeforePrint = [this](Band&, bool&) { DetailBand1BeforePrint(); };
}

void TQRFrm_EncEspecialista::FormClose()
{
    // findChild returns null when there is no such child, and deleting null does nothing. The
    // search stops at direct children, so a data module belonging to a nested object is left
    // alone.
    delete findChild<TDM1*>(QString(), Qt::FindDirectChildrenOnly);
}

// Loaded once per form, without the frame's guard: an error reaches the
// launcher's caller. A referral without its row stops with the message.
void TQRFrm_EncEspecialista::QuickRep1BeforePrint(Report& r)
{
    pCarregaSemGuarda(r, CdsEncEspecialista, [this] {
        // With "1;25;40;" the attendance is 25 and the exam 40. Three values are asked for even
        // though p[0] is not read, because p[1] and p[2] depend on the position.
        const QList<qint64> p = fParametrosForm(Hint(this), 3);
        DM1->pRetornaDataSetServer(CdsEncEspecialista, QString::fromUtf8(kSQLEncEspecialista),
                                   {{QStringLiteral("ID_Atendimento"), p[1]}, {QStringLiteral("ID_Exame"), p[2]}});
        // Tested before the letterhead, which takes its company from the loaded row. An exam
        // without a specialty ends here too, because the inner join with Especialidades drops it.
        if (CdsEncEspecialista->IsEmpty())
            MsgBoxAbort(kEncaminhamentoSemDados);
        pPreencheCabecalhoRodape(*QuickRep1, 1, fEmpresaCarregada(CdsEncEspecialista, 0));
    });
}

// Copies the row into the identification grid and sets the request text of the detail band, so
// that both stand before the detail prints.
void TQRFrm_EncEspecialista::TitleBand1BeforePrint()
{
    ClientDataSet* c = CdsEncEspecialista;
    // Pairs a label with the alias of its column in kSQLEncEspecialista. Renaming an alias in the
    // query means changing it here as well. The age is not in the table because it is computed.
    const std::pair<ReportLabel*, const char*> valores[] = {
        {QRLbNome_Cliente, "Nome_Cliente"}, {QRLbCNPJ, "CNPJ"},         {QRLbNome_Funcionario, "Nome_Funcionario"},
        {QRLbRG, "RG"},                     {QRLbCPF, "CPF"},           {QRLbSexo, "SEXO"},
        {QRLbEst_Civil, "Est_Civil"},       {QRLbRaca, "Raca"},         {QRLbTipo_Sanguineo, "Tipo_Sanguineo"},
        {QRLbDsc_Lotacao, "Dsc_Lotacao"},   {QRLbDsc_Cargo, "Dsc_Cargo"},
    };
    // Cleared on its own because the assignment below happens only when there is a birth date;
    // otherwise an earlier text would stay.
    QRLbIdade->SetCaption(QString());
    for (const auto& [rotulo, campo] : valores)
        rotulo->SetCaption(fValorFicha(c, QLatin1String(campo)));

    const Field* nascimento = c->FieldByName(QStringLiteral("DTA_NASCIMENTO"));
    const Field* atestado = c->FieldByName(QStringLiteral("Dta_Atestado"));
    // The age counts up to the attestation date, so a referral of 2020 printed again years later
    // still shows the age of 2020. Today's date stands in when there is no attestation date.
    if (!nascimento->IsNull())
        QRLbIdade->SetCaption(fIdade(nascimento->AsDate(), atestado->IsNull() ? QDate::currentDate() : atestado->AsDate()));

    // The stored value is turned round here: 0 becomes true and adds the sentence asking for the
    // report, while 1 becomes false and leaves the short text.
    QRLbSolicitacao->SetCaption(
        fTextoSolicitacao(c->FieldByName(QStringLiteral("DeveLaudo"))->AsInteger() == 0));
}

// Sets the fallback texts first and overwrites those the row has a value for, so a missing
// professional still leaves a usable signature block to sign and stamp by hand.
void TQRFrm_EncEspecialista::DetailBand1BeforePrint()
{
    ClientDataSet* c = CdsEncEspecialista;
    QRLbEspecialista->SetCaption(QString());
    QRLbMedico->SetCaption(QStringLiteral("Profissional Responsável"));
    QRLbNro_Docto->SetCaption(QStringLiteral("Assinatura e Carimbo"));
    const QString especialista = fValorFicha(c, QStringLiteral("Especialista"));
    // The comma closes the salutation, as in "Ao Cardiologista,". It is added only to a name, so
    // that an empty specialty does not print a lone comma.
    if (!especialista.isEmpty())
        QRLbEspecialista->SetCaption(especialista + QLatin1Char(','));
    const QString medico = fValorFicha(c, QStringLiteral("Medico"));
    if (!medico.isEmpty())
        QRLbMedico->SetCaption(medico);
    // The query has already put the council's name before the number for the exam row's
    // professional. Number "CRM Nº1234" and state "SP" print as "CRM Nº1234/SP". Without a number
    // the "Assinatura e Carimbo" text stays.
    const QString numero = fValorFicha(c, QStringLiteral("NRO_DOCTO"));
    if (!numero.isEmpty())
        QRLbNro_Docto->SetCaption(numero + QLatin1Char('/') + fValorFicha(c, QStringLiteral("UF_DOCTO")));
}

VEMO_REGISTER_CLASS(TQRFrm_EncEspecialista);

} // namespace vemo::packs

#include "moc_UQR_EncEspecialista.cpp"
