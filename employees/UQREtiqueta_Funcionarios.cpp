/*
 * Lays out and fills a two-column sheet of employee labels. The constructor builds one detail
 * band, the size of a label, and keeps pointers to the captions that vary. pPreenche must run
 * before the report is previewed: it writes the texts shared by the whole sheet once, then loads
 * the rows into CdsFuncionarios and sorts and filters them there. As the report runs, the band's
 * BeforePrint handler copies the dataset's current row into the same label objects.
 */
#include "UQREtiqueta_Funcionarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"

#include <QPageSize>

namespace vemo {

namespace {

// Two columns of 104.05 and two side margins of 3.9 make 215.9 mm, the full width of a Letter
// page, so a wider label needs narrower margins. In height, 279.4 less two margins of 10.29 leaves
// 258.82 mm: five labels take 252.7 and a sixth does not fit.
constexpr double kLarguraEtiqueta = 104.05; // mm: a column, a label
constexpr double kAlturaEtiqueta = 50.54;   // mm

// A missing field and a null one both give an empty caption.
QString textoEtiqueta(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->DisplayText() : QString();
}

} // namespace

TQRFrmEtiqueta_Funcionarios::TQRFrmEtiqueta_Funcionarios(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("QRFrmEtiqueta_Funcionarios"));
    CdsFuncionarios = new ClientDataSet(this);
    CdsFuncionarios->setObjectName(QStringLiteral("CdsFuncionarios"));
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    Report& r = *QuickRep1;
    r.SetReportTitle(QStringLiteral("Vemo® q5 - Etiquetas de Funcionários"));
    r.Page().pageSize = QPageSize(QPageSize::Letter);
    r.SetOrientation(QPageLayout::Portrait);
    r.SetMargins(FromMm(3.9), FromMm(10.29), FromMm(3.9), FromMm(10.29));
    r.Page().columns = 2;
    r.Page().columnSpace = 0;
    r.SetPrintIfEmpty(false);
    r.SetDataSet(CdsFuncionarios);
    r.PreviewOptions().maximized = true;

    DetailBand1 = r.AddBand(BandType::Detail, QStringLiteral("DetailBand1"), FromMm(kAlturaEtiqueta));
    const double largura = FromMm(kLarguraEtiqueta);
    const double x = 8;
    const double util = largura - 2 * x;
    const QFont normal = ReportFont(QStringLiteral("Arial"), 9);
    const QFont negrito = ReportFont(QStringLiteral("Arial"), 9, fsBold);
    const auto rotulo = [&](const char* nome, const QString& legenda, double esquerda, double topo, double w,
                            bool moldura, Qt::Alignment alinhamento, const QFont& fonte) {
        auto* l = DetailBand1->Add<ReportLabel>(QString::fromLatin1(nome), esquerda, topo, w, 18);
        l->SetCaption(legenda);
        l->SetAlignment(alinhamento);
        l->SetFont(fonte);
        l->Frame().SetAll(moldura);
        return l;
    };
    // meio is the label's middle. A left value starts 70 past x and is 76 narrower than half of
    // util, so it ends 6 before meio; a right value starts 74 past meio and ends at x + util,
    // flush with the full-width boxes.
    const double meio = x + util / 2;
    QRLbNome_Funcionario = rotulo("QRLbNome_Funcionario", QString(), x, 8, util, true, Qt::AlignHCenter, negrito);
    rotulo("QRLbTitCPF", QStringLiteral("C.P.F:"), x, 32, 66, false, Qt::AlignLeft, normal);
    QRLbCPF = rotulo("QRLbCPF", QString(), x + 70, 32, meio - x - 76, true, Qt::AlignLeft, normal);
    rotulo("QRLbTitID_Funcionario", QStringLiteral("ID Func.:"), meio, 32, 70, false, Qt::AlignLeft, normal);
    QRLbID_Funcionario = rotulo("QRLbID_Funcionario", QString(), meio + 74, 32, util / 2 - 74, true, Qt::AlignLeft, normal);
    rotulo("QRLbTitDta_Nascimento", QStringLiteral("Data Nasc.:"), x, 56, 66, false, Qt::AlignLeft, normal);
    QRLbDta_Nascimento = rotulo("QRLbDta_Nascimento", QString(), x + 70, 56, meio - x - 76, true, Qt::AlignLeft, normal);
    rotulo("QRLbTitID_Cliente", QStringLiteral("ID Empresa:"), meio, 56, 70, false, Qt::AlignLeft, normal);
    QRLbID_Cliente = rotulo("QRLbID_Cliente", QString(), meio + 74, 56, util / 2 - 74, true, Qt::AlignLeft, normal);
    QRLbNome_Cliente = rotulo("QRLbNome_Cliente", QString(), x, 80, util, true, Qt::AlignHCenter, negrito);
    QRLbNome_Empresa = rotulo("QRLbNome_Empresa", QString(), x, 108, util, false, Qt::AlignHCenter, negrito);
    rotulo("QRLbSESMT", QStringLiteral("Segurança e Saúde no Trabalho"), x, 126, util, false, Qt::AlignHCenter, normal);
    QRLbFone = rotulo("QRLbFone", QString(), x, 146, util / 2, false, Qt::AlignLeft, normal);
    QRLbSite = rotulo("QRLbSite", QString(), meio, 146, util / 2, false, Qt::AlignRight, normal);

    // Runs for each label with the dataset on that label's row. Captions keep their text between
    // labels, so a null field must still be written as empty, or the previous employee's value
    // would stay.
    DetailBand1->BeforePrint = [this](Band&, bool&) {
        const ClientDataSet* ds = CdsFuncionarios;
        QRLbNome_Funcionario->SetCaption(textoEtiqueta(ds, "Nome_Funcionario"));
        QRLbCPF->SetCaption(textoEtiqueta(ds, "CPF"));
        const Field* nascimento = ds->FieldByName(QStringLiteral("Dta_Nascimento"));
        QRLbDta_Nascimento->SetCaption(nascimento->IsNull() ? QString()
                                                           : nascimento->AsDate().toString(QStringLiteral("dd/MM/yyyy")));
        QRLbID_Funcionario->SetCaption(textoEtiqueta(ds, "ID_Funcionario"));
    };
}

void TQRFrmEtiqueta_Funcionarios::pPreenche(const ClientDataSet& Lista, int iID_Cliente, const QString& sNome_Cliente,
                                            const QString& sNome_Empresa, const QString& sFone, const QString& sSite)
{
    QRLbID_Cliente->SetCaption(QString::number(iID_Cliente));
    QRLbNome_Cliente->SetCaption(sNome_Cliente);
    QRLbNome_Empresa->SetCaption(sNome_Empresa);
    QRLbFone->SetCaption(sFone);
    QRLbSite->SetCaption(sSite);
    ClientDataSet* ds = CdsFuncionarios;
    // The data goes in first because it brings the fields and rows that the mask, index and filter
    // below apply to. Those are set on this object's own dataset, so the selection form's grid
    // keeps its unticked rows.
    ds->SetData(Lista.Data());
    // The 0 after the first semicolon means the punctuation is not part of the stored value:
    // 12345678901 reads 123.456.789-01.
    if (Field* cpf = ds->FindField(QStringLiteral("CPF")))
        cpf->SetEditMask(QStringLiteral("999.999.999-99;0; "));
    ds->AddIndex(QStringLiteral("IdxNome"), QStringLiteral("Nome_Funcionario"), ixCaseInsensitive);
    ds->SetIndexName(QStringLiteral("IdxNome"));
    ds->SetFilter(QStringLiteral("Selecao = 0"));
    ds->SetFiltered(true);
    ds->First();
}

} // namespace vemo

#include "moc_UQREtiqueta_Funcionarios.cpp"
