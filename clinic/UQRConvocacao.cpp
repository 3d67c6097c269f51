/*
 * Builds the printed convocation of employees for their exams: a detailed report, a list of
 * employees without occupation and a summary by exam, joined in one composite, plus a separate
 * listing of companies and sites. The constructor lays out the bands once and hangs a BeforePrint
 * handler on those whose text or counters change. A pPreenche method then loads the rows, captions
 * and indexes, and has to run before its report prints. The reports share CdsConvocacao and the
 * counters in this object, so the order in which they run decides what the totals show.
 */
#include "UQRConvocacao.h"

#include "UConvocacaoRegras.h"

#include "core/UConversoes.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Band.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/TagHint.h"

#include <QImage>
#include <QLocale>
#include <QPageSize>

namespace vemo {

namespace {

// Labels that end at the right margin rely on this width, such as the status column at 610 with
// 108, or the page number at 518 with 200.
constexpr double kLargura = 718; // between the margins of an A4 portrait page
const QString kTitulo = QStringLiteral("Vemo® q5 - Convocação de Funcionários");

// A column that is absent or null gives an empty string, so a handler can caption a label without
// checking the dataset first. DisplayText is used instead of the raw value so that the field's own
// formatting reaches the paper.
QString fTextoRel(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->DisplayText() : QString();
}

// Follows the same rule as fTextoRel for absent and null columns, but fixes the day/month/year
// order whatever the display format of the field.
QString fDataRel(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The Brazilian locale is named explicitly so the output does not follow the machine's settings:
// 1234.5 prints as 1.234,50.
QString fValorRelatorio(double v)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2);
}

// Every text label of the reports is made here, in Arial. The returned pointer is kept only where
// a handler or a pPreenche method changes the caption later; fixed headings drop it.
ReportLabel* fRotulo(Band* b, const char* nome, const QString& texto, double x, double y, double w, double h = 16,
                     int estilo = 0, double pontos = 8, Qt::Alignment al = Qt::AlignLeft)
{
    auto* l = b->Add<ReportLabel>(QString::fromLatin1(nome), x, y, w, h);
    l->SetCaption(texto);
    l->SetFont(ReportFont(QStringLiteral("Arial"), pontos, estilo));
    l->SetAlignment(al);
    return l;
}

// Gives the reports the same page and preview setup. A4 is about 794 pixels wide at 96 per inch,
// and 38 off each side leaves the 718 of kLargura, so the margins and that constant have to change
// together.
Report* fNovoRelatorio(QObject* dono, const char* nome, ClientDataSet* ds)
{
    auto* r = new Report(dono);
    r->setObjectName(QString::fromLatin1(nome));
    r->Page().pageSize = QPageSize(QPageSize::A4);
    r->SetOrientation(QPageLayout::Portrait);
    r->SetMargins(38, 38, 38, 38);
    // A report without rows still goes through its bands, which is why several handlers below test
    // IsEmpty before they read or count a row.
    r->SetPrintIfEmpty(true);
    r->SetDataSet(ds);
    r->PreviewOptions().maximized = true;
    return r;
}

// The page header: logo, company name, "Emissão:" with date and time.
void pCabecalho(Report* r, const char* sufixo, ReportImage*& logo, ReportLabel*& nome)
{
    // The suffix keeps the names of the bands and main controls apart between the reports. The
    // logo and name labels go back through the reference parameters because their content is known
    // only when a pPreenche method runs.
    Band* b = r->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand") + QLatin1String(sufixo), 84);
    logo = b->Add<ReportImage>(QStringLiteral("QRImgLogo") + QLatin1String(sufixo), 0, 0, 130, 76);
    logo->SetStretch(true);
    logo->SetKeepAspect(true);
    nome = b->Add<ReportLabel>(QStringLiteral("QRLbNome_Empresa") + QLatin1String(sufixo), 140, 29, 420, 27);
    nome->SetFont(ReportFont(QStringLiteral("Times New Roman"), 16));
    nome->SetFontColor(TColorToQColor(HexToTColor(QStringLiteral("6F6F6F"))));
    nome->SetWordWrap(true);
    fRotulo(b, "QRLbEmissao", QStringLiteral("Emissão:"), 570, 0, 50);
    auto* quando = b->Add<ReportSysData>(QStringLiteral("QRSysDataEmissao") + QLatin1String(sufixo), 620, 0, 98, 16);
    quando->SetData(SysDataKind::DateTime);
    quando->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    auto* linha = b->Add<ReportShape>(QStringLiteral("QRShpCabecalho") + QLatin1String(sufixo), 0, 80, kLargura, 2);
    linha->SetShape(ShapeType::HorLine);
}

// The page number is right-aligned in a box that ends at 718, level with the rule under the
// header.
void pRodape(Report* r, const char* sufixo)
{
    Band* b = r->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand") + QLatin1String(sufixo), 20);
    auto* pagina = b->Add<ReportSysData>(QStringLiteral("QRSysDataPagina") + QLatin1String(sufixo), 518, 2, 200, 15);
    pagina->SetData(SysDataKind::PageNumberOfTotal);
    pagina->SetText(QStringLiteral("Página "));
    pagina->SetAlignment(Qt::AlignRight);
    pagina->SetFont(ReportFont(QStringLiteral("Arial"), 8));
}

// A copy of the convocation rows with the masks of their documents.
void pCopiaConvocacao(const ClientDataSet& Origem, ClientDataSet& Copia)
{
    // The rows go into the form's own dataset, so the indexes and filters set on it later leave
    // the caller's order and selection as they were.
    Copia.SetData(Origem.Data());
    // The masks are set after the rows are loaded, when the fields can be looked up, and a missing
    // column is skipped. Fourteen digits such as 12345678000195 take the form 12.345.678/0001-95.
    if (Field* f = Copia.FindField(QStringLiteral("nrInsc")))
        f->SetEditMask(QStringLiteral("99.999.999/9999-99;0; "));
    if (Field* f = Copia.FindField(QStringLiteral("CPF")))
        f->SetEditMask(QStringLiteral("999.999.999-99;0; "));
}

} // namespace

// Builds every report up front, with empty captions where the text depends on the data. The
// handlers run long after the constructor has returned, so they capture the local label pointers
// by value; capturing them by reference would leave them dangling. The datasets come first because
// each report is handed its dataset on creation.
TQRFrm_Convocacao::TQRFrm_Convocacao(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("QRFrm_Convocacao"));
    CdsConvocacao = new ClientDataSet(this);
    CdsConvocacao->setObjectName(QStringLiteral("CdsConvocacao"));
    CdsConv_SemLotacao = new ClientDataSet(this);
    CdsConv_SemLotacao->setObjectName(QStringLiteral("CdsConv_SemLotacao"));

    // --- QuickRep1: the detailed convocation ---------------------------------------------
    QuickRep1 = fNovoRelatorio(this, "QuickRep1", CdsConvocacao);
    QuickRep1->SetReportTitle(kTitulo);
    pCabecalho(QuickRep1, "1", QRImgLogo1, QRLbNome_Empresa1);
    // This label is disabled and serves as the measuring font for pNomeEmpresa. It copies the font
    // of QRLbNome_Empresa1, so pCabecalho has to have run for this report before this point.
    QRLbAuxNome_Empresa = QRLbNome_Empresa1->ParentBand()->Add<ReportLabel>(QStringLiteral("QRLbAuxNome_Empresa"),
                                                                           140, 0, 420, 27);
    QRLbAuxNome_Empresa->SetFont(QRLbNome_Empresa1->Font());
    QRLbAuxNome_Empresa->SetEnabled(false);
    Band* titulo = QuickRep1->AddBand(BandType::Title, QStringLiteral("TitleBand1"), 26);
    QRLbTitulo = fRotulo(titulo, "QRLbTitulo", QString(), 0, 4, kLargura, 20, fsBold, 11, Qt::AlignHCenter);
    Band* tituloFilho = titulo->AddChild(QStringLiteral("ChildBand1"), 40);
    fRotulo(tituloFilho, "QRLbTitEmpresa", QStringLiteral("Empresa:"), 0, 2, 60, 16, fsBold);
    QRLbNome_Cliente = fRotulo(tituloFilho, "QRLbNome_Cliente", QString(), 62, 2, 650);
    fRotulo(tituloFilho, "QRLbTitCNPJ", QStringLiteral("CNPJ:"), 0, 20, 60, 16, fsBold);
    QRLbCNPJ_Cliente = fRotulo(tituloFilho, "QRLbCNPJ_Cliente", QString(), 62, 20, 300);

    // The three nested groups of this report, site, status and employee, follow the leading fields
    // of the IX_Convocacao_01 index made by pPreencheDetalhada. If the index order changed alone,
    // the same site or employee would come up in several separate groups.
    GroupBand* grpLocal = QuickRep1->AddGroup(QStringLiteral("QRGroupLocal"), QStringLiteral("CdsConvocacao.ID_LOCAL"), 40);
    fRotulo(grpLocal, "QRLbTitEstab", QStringLiteral("ESTABELECIMENTO:"), 0, 4, 120, 16, fsBold);
    auto* estab = fRotulo(grpLocal, "QRLbNome_Estab", QString(), 122, 4, 590, 16, fsBold);
    fRotulo(grpLocal, "QRLbTitCNPJEstab", QStringLiteral("CNPJ:"), 0, 22, 120, 16, fsBold);
    auto* cnpjEstab = fRotulo(grpLocal, "QRLbCNPJ_Estab", QString(), 122, 22, 300);
    // Group captions are read from the row that opens the group, so the site's name and CNPJ are
    // taken to be the same on all its rows.
    grpLocal->BeforePrint = [this, estab, cnpjEstab](Band&, bool&) {
        estab->SetCaption(fTextoRel(CdsConvocacao, "Nome_Estab"));
        cnpjEstab->SetCaption(fTextoRel(CdsConvocacao, "nrInsc"));
    };

    GroupBand* grpStatus = QuickRep1->AddGroup(QStringLiteral("QRGroupStatus"), QStringLiteral("CdsConvocacao.Status"), 24);
    auto* situacao = fRotulo(grpStatus, "QRLbSituacao", QString(), 0, 4, 300, 16, fsBold, 9);
    grpStatus->BeforePrint = [this, situacao](Band& b, bool&) {
        // Status 0 means active and any other value means on leave. Both kinds open a group, but
        // only the group on leave shows its heading.
        const bool afastados = CdsConvocacao->FieldByName(QStringLiteral("Status"))->AsInteger() != 0;
        situacao->SetCaption(afastados ? QStringLiteral("Funcionários Afastados") : QStringLiteral("Funcionários Ativos"));
        // The same band object serves each group, so the height is set both ways: 0 hides the
        // heading for active employees, and 24 has to be put back for those on leave.
        b.SetHeight(afastados ? 24 : 0);
    };

    // The key joins the id and the name, so two employees with the same name keep separate groups.
    // The exam rows of one employee share one heading, which also carries the column titles for
    // the detail lines below it.
    GroupBand* grpFunc = QuickRep1->AddGroup(QStringLiteral("QRGroupFuncionario"),
                                             QStringLiteral("CdsConvocacao.ID_Funcionario+CdsConvocacao.Nome_Funcionario"), 58);
    fRotulo(grpFunc, "QRLbTitFuncionario", QStringLiteral("Funcionário:"), 0, 4, 70, 16, fsBold);
    auto* func = fRotulo(grpFunc, "QRLbNome_Funcionario", QString(), 72, 4, 330);
    fRotulo(grpFunc, "QRLbTitCPF", QStringLiteral("CPF:"), 410, 4, 30, 16, fsBold);
    auto* cpf = fRotulo(grpFunc, "QRLbCPF", QString(), 442, 4, 100);
    fRotulo(grpFunc, "QRLbTitNascimento", QStringLiteral("Nascimento:"), 560, 4, 70, 16, fsBold);
    auto* nasc = fRotulo(grpFunc, "QRLbDta_Nascimento", QString(), 632, 4, 86);
    fRotulo(grpFunc, "QRLbTitAmbiente", QStringLiteral("Ambiente:"), 0, 20, 70, 16, fsBold);
    auto* amb = fRotulo(grpFunc, "QRLbDsc_Amb", QString(), 72, 20, 280);
    fRotulo(grpFunc, "QRLbTitCargo", QStringLiteral("Cargo:"), 360, 20, 40, 16, fsBold);
    auto* cargo = fRotulo(grpFunc, "QRLbDsc_Cargo", QString(), 402, 20, 316);
    fRotulo(grpFunc, "QRLbTitProcedimento", QStringLiteral("Procedimento"), 20, 40, 300, 16, fsBold);
    QRLbTitValor = fRotulo(grpFunc, "QRLbTitValor", QStringLiteral("Valor"), 330, 40, 80, 16, fsBold, 8, Qt::AlignRight);
    fRotulo(grpFunc, "QRLbTitUltimo", QStringLiteral("Último Proc."), 420, 40, 90, 16, fsBold);
    fRotulo(grpFunc, "QRLbTitProximo", QStringLiteral("Próximo"), 515, 40, 90, 16, fsBold);
    fRotulo(grpFunc, "QRLbTitStatus", QStringLiteral("Status"), 610, 40, 108, 16, fsBold);
    grpFunc->BeforePrint = [=, this](Band&, bool&) {
        func->SetCaption(fTextoRel(CdsConvocacao, "Nome_Funcionario"));
        cpf->SetCaption(fTextoRel(CdsConvocacao, "CPF"));
        nasc->SetCaption(fDataRel(CdsConvocacao, "Dta_Nascimento"));
        amb->SetCaption(fTextoRel(CdsConvocacao, "Dsc_Amb"));
        cargo->SetCaption(fTextoRel(CdsConvocacao, "Dsc_Cargo"));
        // Employees are counted in the group heading and not in the detail, so someone with three
        // exams adds one to the total. Sexo 1 goes to the female count and any other value to the
        // male one. QuickRep3 prints these counters later.
        ++iTotalFunc;
        (CdsConvocacao->FieldByName(QStringLiteral("Sexo"))->AsInteger() == 1 ? iFemininos : iMasculinos) += 1;
    };

    Band* detalhe = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 17);
    auto* exame = fRotulo(detalhe, "QRLbDsc_Exame", QString(), 20, 0, 300);
    QRLbVlr_Exame = fRotulo(detalhe, "QRLbVlr_Exame", QString(), 330, 0, 80, 16, 0, 8, Qt::AlignRight);
    auto* ultimo = fRotulo(detalhe, "QRLbDta_UltExame", QString(), 420, 0, 90);
    auto* proximo = fRotulo(detalhe, "QRLbDta_ProxExame", QString(), 515, 0, 90);
    QRLbStatus = fRotulo(detalhe, "QRLbStatus", QString(), 610, 0, 108, 16, fsBold);
    detalhe->BeforePrint = [=, this](Band&, bool&) {
        exame->SetCaption(fTextoRel(CdsConvocacao, "Dsc_Exame"));
        ultimo->SetCaption(fDataRel(CdsConvocacao, "Dta_UltExame"));
        proximo->SetCaption(fDataRel(CdsConvocacao, "Dta_ProxExame"));
        // The caption is rewritten for each row, so hiding the values has to be decided here each
        // time; blanking the label once would not last past the next row.
        QRLbVlr_Exame->SetCaption(fValoresOcultos() ? QString()
                                                    : fValorRelatorio(CdsConvocacao->FieldByName(QStringLiteral("Vlr_Exame"))->AsFloat()));
        // With no rows there is no exam to judge, so the status is cleared and its colour put back
        // to black before the date fields are read.
        if (CdsConvocacao->IsEmpty()) {
            QRLbStatus->SetCaption(QString());
            QRLbStatus->SetFontColor(Qt::black);
            return;
        }
        // A null date is passed as an invalid QDate, which lets fStatusConvocacao tell a missing
        // last or next exam from a real one. The rule compares against dtHoje, read at print time,
        // so that member must hold the reference date before the report runs.
        const StatusConvocacao s = fStatusConvocacao(
            CdsConvocacao->FieldByName(QStringLiteral("Dta_UltExame"))->IsNull()
                ? QDate()
                : CdsConvocacao->FieldByName(QStringLiteral("Dta_UltExame"))->AsDate(),
            CdsConvocacao->FieldByName(QStringLiteral("Dta_ProxExame"))->IsNull()
                ? QDate()
                : CdsConvocacao->FieldByName(QStringLiteral("Dta_ProxExame"))->AsDate(),
            dtHoje);
        QRLbStatus->SetCaption(s.sTexto);
        QRLbStatus->SetFontColor(QColor(QLatin1String(s.cor)));
    };
    pRodape(QuickRep1, "1");
    // The index is chosen when the report starts and not when the data is loaded, because
    // QuickRep3 reads the same dataset in another order. Without this line a second run would keep
    // the order by exam and split the groups.
    QuickRep1->BeforePrint = [this](Report&, bool&) { CdsConvocacao->SetIndexName(QStringLiteral("IX_Convocacao_01")); };

    // --- QuickRep2: employees without occupation ------------------------------------------
    QuickRep2 = fNovoRelatorio(this, "QuickRep2", CdsConv_SemLotacao);
    // This report has no page header and no groups: the title band also carries the column
    // headings, and each row is one employee.
    Band* titulo2 = QuickRep2->AddBand(BandType::Title, QStringLiteral("TitleBand2"), 44);
    fRotulo(titulo2, "QRLbTitulo2", QStringLiteral("Funcionários sem Ambiente e Cargo"), 0, 4, kLargura, 20, fsBold, 11,
            Qt::AlignHCenter);
    fRotulo(titulo2, "QRLbTitFuncionario2", QStringLiteral("Funcionário:"), 0, 26, 300, 16, fsBold);
    fRotulo(titulo2, "QRLbTitCPF2", QStringLiteral("CPF:"), 420, 26, 120, 16, fsBold);
    fRotulo(titulo2, "QRLbTitNascimento2", QStringLiteral("Nascimento:"), 560, 26, 120, 16, fsBold);
    Band* detalhe2 = QuickRep2->AddBand(BandType::Detail, QStringLiteral("DetailBand2"), 17);
    auto* nome2 = fRotulo(detalhe2, "QRLbNome_Funcionario2", QString(), 0, 0, 410);
    auto* cpf2 = fRotulo(detalhe2, "QRLbCPF2", QString(), 420, 0, 130);
    auto* nasc2 = fRotulo(detalhe2, "QRLbDta_Nascimento2", QString(), 560, 0, 120);
    detalhe2->BeforePrint = [=, this](Band&, bool&) {
        nome2->SetCaption(fTextoRel(CdsConv_SemLotacao, "Nome_Funcionario"));
        cpf2->SetCaption(fTextoRel(CdsConv_SemLotacao, "CPF"));
        nasc2->SetCaption(fDataRel(CdsConv_SemLotacao, "Dta_Nascimento"));
        // The captions come out blank for an empty dataset, and leaving here keeps the blank line
        // from being counted as an employee.
        if (CdsConv_SemLotacao->IsEmpty())
            return;
        // Adds to the same counters as the employee group of QuickRep1, so the final totals cover
        // employees with and without occupation.
        ++iTotalFunc;
        (CdsConv_SemLotacao->FieldByName(QStringLiteral("Sexo"))->AsInteger() == 1 ? iFemininos : iMasculinos) += 1;
    };
    pRodape(QuickRep2, "2");

    // --- QuickRep3: the summary by exam ---------------------------------------------------
    QuickRep3 = fNovoRelatorio(this, "QuickRep3", CdsConvocacao);
    QuickRep3->SetReportTitle(kTitulo);
    pCabecalho(QuickRep3, "3", QRImgLogo3, QRLbNome_Empresa3);
    Band* titulo3 = QuickRep3->AddBand(BandType::Title, QStringLiteral("TitleBand3"), 46);
    fRotulo(titulo3, "QRLbTitulo3", QStringLiteral("Resumo Geral da Convocação"), 0, 4, kLargura, 20, fsBold, 11,
            Qt::AlignHCenter);
    fRotulo(titulo3, "QRLbTitQuantidade", QStringLiteral("Quantidade"), 0, 28, 80, 16, fsBold);
    fRotulo(titulo3, "QRLbTitProcedimento3", QStringLiteral("Procedimento"), 90, 28, 400, 16, fsBold);
    QRLbTitSubTotal = fRotulo(titulo3, "QRLbTitSubTotal", QStringLiteral("Sub-Total"), 600, 28, 118, 16, fsBold, 8,
                              Qt::AlignRight);
    // The heading has no height and exists to clear the exam's quantity and subtotal before its
    // rows are added. It relies on IX_Convocacao_02, which brings all rows of one exam together.
    GroupBand* grpExame = QuickRep3->AddGroup(QStringLiteral("QRGroupExame"), QStringLiteral("CdsConvocacao.ID_EXAME"), 0);
    grpExame->BeforePrint = [this](Band&, bool&) {
        m_iQtdeExame = 0;
        m_vlrSubTotal = 0;
    };
    // The detail band prints nothing; its handler only adds up. Each row is one exam of one
    // employee, so the quantity counts exams and not people.
    Band* detalhe3 = QuickRep3->AddBand(BandType::Detail, QStringLiteral("DetailBand3"), 0);
    detalhe3->BeforePrint = [this](Band&, bool&) {
        if (CdsConvocacao->IsEmpty())
            return;
        const double v = CdsConvocacao->FieldByName(QStringLiteral("Vlr_Exame"))->AsFloat();
        ++m_iQtdeExame;
        ++m_iQtdeTotal;
        // The value goes to the exam's subtotal and to one of two grand totals: ID_Exame 1 is the
        // medical exam, all others are complementary. Two rows of exam 1 at 50 and one of exam 7
        // at 30 give 100 and 30, and a general total of 130.
        m_vlrSubTotal += v;
        (CdsConvocacao->FieldByName(QStringLiteral("ID_Exame"))->AsInteger() == 1 ? m_vlrClinicos : m_vlrCompl) += v;
    };
    // The visible line of each exam is the group's footer, since the quantity and subtotal are
    // complete only after its last row.
    Band* rodExame = grpExame->AddFooter(QStringLiteral("QRGroupFooterExame"), 17);
    auto* qtde = fRotulo(rodExame, "QRLbQtdeExame", QString(), 0, 0, 80, 16, 0, 8, Qt::AlignRight);
    auto* nomeExame = fRotulo(rodExame, "QRLbDsc_Exame3", QString(), 90, 0, 500);
    QRLbSubTotal = fRotulo(rodExame, "QRLbSubTotal", QString(), 600, 0, 118, 16, 0, 8, Qt::AlignRight);
    rodExame->BeforePrint = [=, this](Band&, bool& imprime) {
        // An empty dataset has no exam to name, so the footer is suppressed instead of printing a
        // line with quantity 0.
        imprime = !CdsConvocacao->IsEmpty();
        qtde->SetCaption(QString::number(m_iQtdeExame));
        nomeExame->SetCaption(fTextoRel(CdsConvocacao, "DSC_EXAME"));
        QRLbSubTotal->SetCaption(fValoresOcultos() ? QString() : fValorRelatorio(m_vlrSubTotal));
    };
    Band* sumario = QuickRep3->AddBand(BandType::Summary, QStringLiteral("SummaryBand3"), 80);
    fRotulo(sumario, "QRLbTitQtdeTotal", QStringLiteral("Quantidade Total:"), 0, 6, 120, 16, fsBold);
    QRLbQtdeTotal = fRotulo(sumario, "QRLbQtdeTotal", QString(), 122, 6, 80);
    QRLbTitTotMedicos = fRotulo(sumario, "QRLbTitTotMedicos", QStringLiteral("Total Exames Médicos:"), 440, 6, 150, 16, fsBold);
    QRLbTotMedicos = fRotulo(sumario, "QRLbTotMedicos", QString(), 600, 6, 118, 16, 0, 8, Qt::AlignRight);
    QRLbTitTotCompl = fRotulo(sumario, "QRLbTitTotCompl", QStringLiteral("Total Complementares:"), 440, 24, 150, 16, fsBold);
    QRLbTotCompl = fRotulo(sumario, "QRLbTotCompl", QString(), 600, 24, 118, 16, 0, 8, Qt::AlignRight);
    QRLbTitTotGeral = fRotulo(sumario, "QRLbTitTotGeral", QStringLiteral("Total Geral:"), 440, 42, 150, 16, fsBold);
    QRLbTotGeral = fRotulo(sumario, "QRLbTotGeral", QString(), 600, 42, 118, 16, 0, 8, Qt::AlignRight);
    sumario->BeforePrint = [this](Band&, bool&) {
        QRLbQtdeTotal->SetCaption(QString::number(m_iQtdeTotal));
        // Only the money captions depend on this flag; the quantity above prints either way.
        const bool oculto = fValoresOcultos();
        QRLbTotMedicos->SetCaption(oculto ? QString() : fValorRelatorio(m_vlrClinicos));
        QRLbTotCompl->SetCaption(oculto ? QString() : fValorRelatorio(m_vlrCompl));
        QRLbTotGeral->SetCaption(oculto ? QString() : fValorRelatorio(m_vlrClinicos + m_vlrCompl));
    };
    // The employee totals are not worked out in this report. They were left in the shared counters
    // by QuickRep1 and QuickRep2, so they are right only when those have already run in the same
    // composite pass.
    Band* sumarioFilho = sumario->AddChild(QStringLiteral("ChildBandFuncionarios"), 80);
    fRotulo(sumarioFilho, "QRLbTitQtdeGeral", QStringLiteral("Quantidade Geral de Funcionários"), 0, 4, 400, 16, fsBold, 9);
    fRotulo(sumarioFilho, "QRLbTitMasculinos", QStringLiteral("Funcionários Masculinos:"), 0, 24, 150, 16, fsBold);
    QRLbMasculinos = fRotulo(sumarioFilho, "QRLbMasculinos", QString(), 152, 24, 80);
    fRotulo(sumarioFilho, "QRLbTitFemininos", QStringLiteral("Funcionários Femininos:"), 0, 42, 150, 16, fsBold);
    QRLbFemininos = fRotulo(sumarioFilho, "QRLbFemininos", QString(), 152, 42, 80);
    fRotulo(sumarioFilho, "QRLbTitTotalFunc", QStringLiteral("Total de Funcionários:"), 0, 60, 150, 16, fsBold);
    QRLbTotalFunc = fRotulo(sumarioFilho, "QRLbTotalFunc", QString(), 152, 60, 80);
    sumarioFilho->BeforePrint = [this](Band&, bool&) {
        QRLbMasculinos->SetCaption(QString::number(iMasculinos));
        QRLbFemininos->SetCaption(QString::number(iFemininos));
        QRLbTotalFunc->SetCaption(QString::number(iTotalFunc));
    };
    pRodape(QuickRep3, "3");
    // Switches the shared dataset to the order by exam and clears the grand totals, so printing
    // again after a preview does not add to the earlier figures. The employee counters are left
    // alone on purpose, because the reports before this one have just filled them.
    QuickRep3->BeforePrint = [this](Report&, bool&) {
        CdsConvocacao->SetIndexName(QStringLiteral("IX_Convocacao_02"));
        m_iQtdeTotal = 0;
        m_vlrClinicos = m_vlrCompl = 0;
    };

    QRCompositeReport1 = new CompositeReport(this);
    QRCompositeReport1->setObjectName(QStringLiteral("QRCompositeReport1"));
    QRCompositeReport1->SetReportTitle(kTitulo);
    QRCompositeReport1->PreviewOptions().maximized = true;
    // Clears the employee counters once for each pass of the composite and then adds the reports
    // in the order the totals need: the two that count employees come before QuickRep3, which
    // prints the counts.
    QRCompositeReport1->OnAddReports = [this](CompositeReport& c) {
        iMasculinos = iFemininos = iTotalFunc = 0;
        c.Add(QuickRep1);
        // pPreencheDetalhada leaves this dataset closed when it gets no list, so Active is tested
        // before IsEmpty. Without rows the report is left out, and no page with only headings is
        // printed.
        if (CdsConv_SemLotacao->Active() && !CdsConv_SemLotacao->IsEmpty())
            c.Add(QuickRep2);
        c.Add(QuickRep3);
    };

    // --- QuickRepConvGeral: the companies and sites convoked ------------------------------
    QuickRepConvGeral = fNovoRelatorio(this, "QuickRepConvGeral", CdsConvocacao);
    QuickRepConvGeral->SetReportTitle(kTitulo);
    pCabecalho(QuickRepConvGeral, "Geral", QRImgLogoGeral, QRLbNome_EmpresaGeral);
    Band* tituloG = QuickRepConvGeral->AddBand(BandType::Title, QStringLiteral("TitleBandGeral"), 26);
    QRLbTituloGeral = fRotulo(tituloG, "QRLbTituloGeral", QString(), 0, 4, kLargura, 20, fsBold, 11, Qt::AlignHCenter);
    // The id in the key separates companies that share a name, as it does for the site and
    // employee groups below.
    GroupBand* grpEmpresa = QuickRepConvGeral->AddGroup(QStringLiteral("QRGroupEmpresa"),
                                                        QStringLiteral("CdsConvocacao.Nome_Cliente+CdsConvocacao.ID_Cliente"), 40);
    fRotulo(grpEmpresa, "QRLbTitEmpresaG", QStringLiteral("Empresa:"), 0, 4, 60, 16, fsBold);
    auto* empresaG = fRotulo(grpEmpresa, "QRLbNome_ClienteG", QString(), 62, 4, 650, 16, fsBold);
    fRotulo(grpEmpresa, "QRLbTitCNPJG", QStringLiteral("CNPJ:"), 0, 22, 60, 16, fsBold);
    auto* cnpjG = fRotulo(grpEmpresa, "QRLbCNPJG", QString(), 62, 22, 300);
    grpEmpresa->BeforePrint = [=, this](Band&, bool&) {
        empresaG->SetCaption(fTextoRel(CdsConvocacao, "Nome_Cliente"));
        cnpjG->SetCaption(fTextoRel(CdsConvocacao, "nrInsc"));
        // Counted once per company because the heading opens once per group; an empty dataset
        // still brings the heading here, and must not count as a company.
        if (!CdsConvocacao->IsEmpty())
            ++m_iEmpresas;
    };
    Band* grpEmpresaFilho = grpEmpresa->AddChild(QStringLiteral("ChildBandEmpresa"), 36);
    fRotulo(grpEmpresaFilho, "QRLbTitEstabG", QStringLiteral("Estabelecimento"), 0, 2, 330, 16, fsBold);
    fRotulo(grpEmpresaFilho, "QRLbTitCNPJEstabG", QStringLiteral("CNPJ"), 340, 2, 130, 16, fsBold);
    fRotulo(grpEmpresaFilho, "QRLbTitFuncG", QStringLiteral("Funcionários"), 480, 2, 238, 16, fsBold, 8, Qt::AlignHCenter);
    fRotulo(grpEmpresaFilho, "QRLbTitMascG", QStringLiteral("Masculinos"), 480, 18, 76, 16, fsBold, 8, Qt::AlignRight);
    fRotulo(grpEmpresaFilho, "QRLbTitFemG", QStringLiteral("Femininos"), 560, 18, 76, 16, fsBold, 8, Qt::AlignRight);
    fRotulo(grpEmpresaFilho, "QRLbTitTotG", QStringLiteral("Total"), 640, 18, 78, 16, fsBold, 8, Qt::AlignRight);
    GroupBand* grpEstab = QuickRepConvGeral->AddGroup(QStringLiteral("QRGroupEstab"),
                                                      QStringLiteral("CdsConvocacao.Nome_Estab+CdsConvocacao.ID_Local"), 0);
    // The site's counters are cleared as its group opens, before the employee groups nested inside
    // it start adding. Its line prints in the footer, when the counts are complete.
    grpEstab->BeforePrint = [this](Band&, bool&) {
        m_iMascLocal = m_iFemLocal = m_iTotLocal = 0;
        if (!CdsConvocacao->IsEmpty())
            ++m_iLocais;
    };
    Band* rodEstab = grpEstab->AddFooter(QStringLiteral("QRGroupFooterEstab"), 17);
    auto* estabG = fRotulo(rodEstab, "QRLbNome_EstabG", QString(), 0, 0, 330);
    auto* cnpjEstabG = fRotulo(rodEstab, "QRLbCNPJ_EstabG", QString(), 340, 0, 130);
    auto* mascG = fRotulo(rodEstab, "QRLbMascLocal", QString(), 480, 0, 76, 16, 0, 8, Qt::AlignRight);
    auto* femG = fRotulo(rodEstab, "QRLbFemLocal", QString(), 560, 0, 76, 16, 0, 8, Qt::AlignRight);
    auto* totG = fRotulo(rodEstab, "QRLbTotLocal", QString(), 640, 0, 78, 16, 0, 8, Qt::AlignRight);
    rodEstab->BeforePrint = [=, this](Band&, bool& imprime) {
        imprime = !CdsConvocacao->IsEmpty();
        estabG->SetCaption(fTextoRel(CdsConvocacao, "Nome_Estab"));
        cnpjEstabG->SetCaption(fTextoRel(CdsConvocacao, "nrInsc"));
        mascG->SetCaption(QString::number(m_iMascLocal));
        femG->SetCaption(QString::number(m_iFemLocal));
        totG->SetCaption(QString::number(m_iTotLocal));
    };
    // A band without height that counts each employee once per site, however many exam rows
    // follow. It has to stay inside QRGroupEstab: the site's heading clears the counters and its
    // footer prints them.
    GroupBand* grpFuncG = QuickRepConvGeral->AddGroup(
        QStringLiteral("QRGroupFuncG"), QStringLiteral("CdsConvocacao.Nome_Funcionario+CdsConvocacao.ID_Funcionario"), 0);
    grpFuncG->BeforePrint = [this](Band&, bool&) {
        if (CdsConvocacao->IsEmpty())
            return;
        ++m_iTotLocal;
        (CdsConvocacao->FieldByName(QStringLiteral("Sexo"))->AsInteger() == 1 ? m_iFemLocal : m_iMascLocal) += 1;
    };
    // The exam rows themselves are not shown, but the detail band is what the groups are nested
    // around.
    QuickRepConvGeral->AddBand(BandType::Detail, QStringLiteral("DetailBandGeral"), 0);
    Band* sumarioG = QuickRepConvGeral->AddBand(BandType::Summary, QStringLiteral("SummaryBandGeral"), 44);
    fRotulo(sumarioG, "QRLbTitTotEmpresas", QStringLiteral("Total de Empresas:"), 0, 6, 150, 16, fsBold);
    auto* totEmpresas = fRotulo(sumarioG, "QRLbTotEmpresas", QString(), 152, 6, 80);
    fRotulo(sumarioG, "QRLbTitTotEstab", QStringLiteral("Total de Estabelecimento:"), 0, 24, 150, 16, fsBold);
    auto* totEstab = fRotulo(sumarioG, "QRLbTotEstab", QString(), 152, 24, 80);
    // Companies and sites are counted while the report prints, so these captions can be set only
    // here, at the end.
    sumarioG->BeforePrint = [=, this](Band&, bool&) {
        totEmpresas->SetCaption(QString::number(m_iEmpresas));
        totEstab->SetCaption(QString::number(m_iLocais));
    };
    Band* sumarioGFilho = sumarioG->AddChild(QStringLiteral("ChildBandGeral"), 80);
    fRotulo(sumarioGFilho, "QRLbTitQtdeGeralG", QStringLiteral("Quantidade Geral de Funcionários"), 0, 4, 400, 16, fsBold, 9);
    fRotulo(sumarioGFilho, "QRLbTitMasculinosG", QStringLiteral("Funcionários Masculinos:"), 0, 24, 150, 16, fsBold);
    auto* mascGeral = fRotulo(sumarioGFilho, "QRLbMasculinosG", QString(), 152, 24, 80);
    fRotulo(sumarioGFilho, "QRLbTitFemininosG", QStringLiteral("Funcionários Femininos:"), 0, 42, 150, 16, fsBold);
    auto* femGeral = fRotulo(sumarioGFilho, "QRLbFemininosG", QString(), 152, 42, 80);
    fRotulo(sumarioGFilho, "QRLbTitTotalFuncG", QStringLiteral("Total de Funcionários:"), 0, 60, 150, 16, fsBold);
    auto* totGeral = fRotulo(sumarioGFilho, "QRLbTotalFuncG", QString(), 152, 60, 80);
    // Unlike the counts above, these three figures are handed in through pPreencheGeral and are
    // not summed from the site lines.
    sumarioGFilho->BeforePrint = [=, this](Band&, bool&) {
        mascGeral->SetCaption(QString::number(m_iMascGeral));
        femGeral->SetCaption(QString::number(m_iFemGeral));
        totGeral->SetCaption(QString::number(m_iTotGeral));
    };
    pRodape(QuickRepConvGeral, "Geral");
    // Restores the order the groups need and clears the two running counts, so a second print
    // starts from zero. The general employee figures are not cleared, as nothing in the print run
    // would fill them again.
    QuickRepConvGeral->BeforePrint = [this](Report&, bool&) {
        CdsConvocacao->SetIndexName(QStringLiteral("IX_Convocacao_01"));
        m_iEmpresas = m_iLocais = 0;
    };
}

// The datasets are children of this object, so they still exist here; QObject deletes them after
// this body has run.
TQRFrm_Convocacao::~TQRFrm_Convocacao()
{
    CdsConvocacao->Close();
    CdsConv_SemLotacao->Close();
}

// The tag on QRLbVlr_Exame is the one switch for hiding money: pPreencheDetalhada sets it to 1,
// and the handlers of QuickRep1 and QuickRep3 ask here before they write a value.
bool TQRFrm_Convocacao::fValoresOcultos() const
{
    return Tag(QRLbVlr_Exame) == 1;
}

// Sets the company name in the headers of the three reports that have one. The width is measured
// once, against QRLbNome_Empresa1, which holds for the others because pCabecalho gives them the
// same size and font.
void TQRFrm_Convocacao::pNomeEmpresa(const QString& sNome)
{
    // A name wider than its label takes two lines.
    QRLbAuxNome_Empresa->SetCaption(sNome);
    const bool duasLinhas = TextMetrics::Width(QRLbAuxNome_Empresa->Font(), sNome) > QRLbNome_Empresa1->Width();
    for (ReportLabel* l : {QRLbNome_Empresa1, QRLbNome_Empresa3, QRLbNome_EmpresaGeral}) {
        l->SetCaption(sNome);
        l->SetAlignment(Qt::AlignLeft);
        if (duasLinhas) {
            l->SetHeight(49);
            l->SetTop(8);
        } else {
            l->SetHeight(27);
            l->SetTop(29);
        }
    }
}

// Prepares QuickRepConvGeral only. No filter is set, so every row received is listed, and the
// employee totals come ready from the caller. It must run before the report, whose start selects
// the index made here.
void TQRFrm_Convocacao::pPreencheGeral(const ClientDataSet& Convocacao, const QString& sDtaAte,
                                       const QString& sNome_Empresa, const QImage& Logo, int iMasc, int iFem, int iTotal)
{
    pCopiaConvocacao(Convocacao, *CdsConvocacao);
    QRLbTituloGeral->SetCaption(QStringLiteral("LISTAGEM DE EMPRESAS E ESTABELECIMENTOS CONVOCADOS") + QStringLiteral(" - ATÉ ")
                                + sDtaAte);
    QRImgLogoGeral->SetPicture(Logo);
    pNomeEmpresa(sNome_Empresa);
    m_iMascGeral = iMasc;
    m_iFemGeral = iFem;
    m_iTotGeral = iTotal;
    // The order matches the nested group keys: company, site, employee. The name IX_Convocacao_01
    // is also used by pPreencheDetalhada with a different order, so each report depends on its own
    // fill method having prepared the dataset.
    CdsConvocacao->AddIndex(QStringLiteral("IX_Convocacao_01"),
                            QStringLiteral("Nome_Cliente;ID_Cliente;Nome_Estab;ID_Local;Nome_Funcionario;ID_Funcionario;ID_Exame"));
}

// Prepares the composite: QuickRep1 and QuickRep3 from the convocation rows and, when a list is
// given, QuickRep2 from the employees without occupation. SemLotacao may be null or closed; that
// part is then skipped.
void TQRFrm_Convocacao::pPreencheDetalhada(const ClientDataSet& Convocacao, const ClientDataSet* SemLotacao,
                                           const QString& sDtaAte, const QString& sNome_Empresa, const QImage& Logo,
                                           const QString& sNome_Cliente, const QString& sCNPJ_Cliente, bool bExibeValores)
{
    pNomeEmpresa(sNome_Empresa);
    QRImgLogo1->SetPicture(Logo);
    QRImgLogo3->SetPicture(Logo);
    pCopiaConvocacao(Convocacao, *CdsConvocacao);
    // Rows that fail the filter are neither printed nor counted, and since the dataset is shared
    // the detailed report and the summary cover the same rows.
    CdsConvocacao->SetFilter(QStringLiteral("Selecao = 0 AND indOcupacao = 0"));
    CdsConvocacao->SetFiltered(true);
    // One index for each report on this dataset: the first keeps site, status and employee
    // together for QuickRep1, the second gathers the rows by exam for QuickRep3. Each report
    // selects its own as it starts.
    CdsConvocacao->AddIndex(QStringLiteral("IX_Convocacao_01"),
                            QStringLiteral("ID_Local;Status;Nome_Funcionario;ID_Funcionario;ID_Exame"));
    CdsConvocacao->AddIndex(QStringLiteral("IX_Convocacao_02"), QStringLiteral("ID_Exame"));
    QRLbNome_Cliente->SetCaption(sNome_Cliente);
    QRLbCNPJ_Cliente->SetCaption(sCNPJ_Cliente);
    QRLbTitulo->SetCaption(QStringLiteral("CONVOCAÇÃO DE FUNCIONÁRIOS - ATÉ ") + sDtaAte);
    if (SemLotacao && SemLotacao->Active()) {
        CdsConv_SemLotacao->SetData(SemLotacao->Data());
        if (Field* f = CdsConv_SemLotacao->FindField(QStringLiteral("CPF")))
            f->SetEditMask(QStringLiteral("999.999.999-99;0;_"));
        // Selecao is tested as in the main dataset, but there is no indOcupacao condition for this
        // list.
        CdsConv_SemLotacao->SetFilter(QStringLiteral("Selecao = 0 "));
        CdsConv_SemLotacao->SetFiltered(true);
    }
    // Hiding the values takes two steps. The headings are fixed text, so clearing them once is
    // enough; the value labels are captioned again by their bands, so the tag must also be set for
    // those handlers to leave them blank.
    if (!bExibeValores) {
        QRLbTitValor->SetCaption(QString());
        SetTag(QRLbVlr_Exame, 1);
        QRLbVlr_Exame->SetCaption(QString());
        for (ReportLabel* l : {QRLbTitSubTotal, QRLbTitTotMedicos, QRLbTitTotCompl, QRLbTitTotGeral, QRLbSubTotal,
                               QRLbTotMedicos, QRLbTotCompl, QRLbTotGeral})
            l->SetCaption(QString());
    }
}

} // namespace vemo

#include "moc_UQRConvocacao.cpp"
