#include "packages/tools/UPrinc_AdmOpe.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"

#include "core/UPlanilhaExcel.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDBText.h"
#include "platform/report/ReportFont.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportShape.h"
#include "platform/report/ReportSysData.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <memory>

namespace vemo::packs {

// --- TQRFrm_ListPessoas -------------------------------------------------------------------------

TQRFrm_ListPessoas::TQRFrm_ListPessoas()
{
    SetCaption(QStringLiteral("Vemo® q5 - Listagem de Pessoas"));
    if (!DM1)
        DM1 = new TDM1(this);
    CdsPessoas = new ClientDataSet(this);
    CdsPessoas->setObjectName(QStringLiteral("CdsPessoas"));
    QuickRep1 = new Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->SetReportTitle(QStringLiteral("Vemo® q5 - Listagem de Clientes - Empresas"));
    QuickRep1->SetDataSet(CdsPessoas);
    QuickRep1->SetOrientation(QPageLayout::Landscape);
    const double largura = 1085;
    Band* cab = QuickRep1->AddBand(BandType::PageHeader, QStringLiteral("PageHeaderBand1"), 78);
    auto* titulo = cab->Add<ReportLabel>(QStringLiteral("QRLbTitulo"), 0, 4, largura, 24);
    titulo->SetFont(ReportFont(QStringLiteral("Arial"), 14, fsBold));
    titulo->SetAlignment(Qt::AlignHCenter);
    titulo->OnPrint = [this](TextControl&, QString& t) { t = sTitulo(); };
    auto* emissao = cab->Add<ReportLabel>(QStringLiteral("QRLbEmissao"), largura - 260, 32, 260, 16);
    emissao->SetFont(ReportFont(QStringLiteral("Arial"), 8));
    emissao->SetAlignment(Qt::AlignRight);
    emissao->OnPrint = [](TextControl&, QString& t) {
        t = QStringLiteral("Emissão: ") + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    };
    const struct {
        const char* campo;
        const char* titulo;
        double x, w;
    } colunas[] = {{"Nome", "Empresa", 0, 400}, {"Fantasia", "Fantasia", 405, 220}, {"Nro_Docto", "CNPJ", 630, 160},
                   {"Fone", "Telefone", 795, 140}, {"Fax", "Fax", 940, 140}};
    for (const auto& c : colunas) {
        auto* l = cab->Add<ReportLabel>(QStringLiteral("QRLbCol") + QString::fromLatin1(c.campo), c.x, 56, c.w, 16);
        l->SetFont(ReportFont(QStringLiteral("Arial"), 9, fsBold));
        l->SetCaption(QString::fromUtf8(c.titulo));
    }
    cab->Add<ReportShape>(QStringLiteral("QRShpCab"), 0, 74, largura, 2)->SetShape(ShapeType::HorLine);
    Band* det = QuickRep1->AddBand(BandType::Detail, QStringLiteral("DetailBand1"), 18);
    for (const auto& c : colunas) {
        auto* t = det->Add<ReportDBText>(QStringLiteral("QRDB") + QString::fromLatin1(c.campo), c.x, 1, c.w, 16);
        t->SetFont(ReportFont(QStringLiteral("Arial"), 9));
        t->SetDataSet(CdsPessoas);
        t->SetDataField(QString::fromLatin1(c.campo));
    }
    Band* rod = QuickRep1->AddBand(BandType::PageFooter, QStringLiteral("PageFooterBand1"), 24);
    auto* pag = rod->Add<ReportSysData>(QStringLiteral("QRSysDataPagina"), largura - 200, 4, 200, 16);
    pag->SetData(SysDataKind::PageNumberOfTotal);
    pag->SetAlignment(Qt::AlignRight);
    QuickRep1->BeforePrint = [this](Report& r, bool&) {
        pCarregaPessoas();
        if (Tag(this) == 2)
            r.SetReportTitle(QStringLiteral("Vemo® q5 - Listagem de Credenciadas"));
        else if (Tag(this) == 3)
            r.SetReportTitle(QStringLiteral("Vemo® q5 - Listagem de Prestadoras"));
    };
}

TQRFrm_ListPessoas::~TQRFrm_ListPessoas() = default;

QString TQRFrm_ListPessoas::sTitulo() const
{
    switch (Tag(this)) {
    case 2: return QStringLiteral("Listagem de Credenciadas");
    case 3: return QStringLiteral("Listagem de Prestadoras");
    default: return QStringLiteral("Listagem de Clientes - Empresas");
    }
}

void TQRFrm_ListPessoas::pCarregaPessoas()
{
    if (CdsPessoas->Active())
        return;
    QString condicao;
    switch (Tag(this)) {
    case 1: condicao = QStringLiteral("WHERE P.Cliente > 0"); break;
    case 2:
        condicao = QStringLiteral("INNER JOIN Parc_Cfg PCFG ON PCFG.ID_Parceiro = P.ID_Pessoa WHERE P.Parceiro > 0"
                                  " AND PCFG.Credenciada = 0");
        break;
    case 3:
        condicao = QStringLiteral("INNER JOIN Parc_Cfg PCFG ON PCFG.ID_Parceiro = P.ID_Pessoa WHERE PCFG.Prestadora = 0"
                                  " AND P.Parceiro > 0");
        break;
    default: break;
    }
    try {
        DM1->pRetornaDataSetServer(CdsPessoas,
                                   QStringLiteral("SELECT P.ID_Pessoa, P.Nome, P.Fantasia, P.Tipo_Pessoa, P.Nro_Docto,"
                                                  " P.Fone1 AS Fone, P.Fone2 AS Fax FROM Pessoas P ")
                                       + condicao + QStringLiteral(" ORDER BY Nome"));
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("Ocorreu um erro ao gerar o Relatório."));
        return;
    }
    const auto rotulo = [this](const char* campo, const char* texto, const QString& mascara) {
        if (Field* f = CdsPessoas->FindField(QString::fromLatin1(campo))) {
            f->SetDisplayLabel(QString::fromUtf8(texto));
            if (!mascara.isEmpty())
                f->SetEditMask(mascara);
        }
    };
    rotulo("ID_Pessoa", "ID", QString());
    rotulo("Nome", "Empresa", QString());
    rotulo("Fantasia", "Fantasia", QString());
    rotulo("Tipo_Pessoa", "Tipo", QString());
    rotulo("Nro_Docto", "CNPJ", QStringLiteral("99.999.999/9999-99;0;_"));
    rotulo("Fone", "Telefone", QStringLiteral("(99)9999-9999;0;_"));
    rotulo("Fax", "Fax", QStringLiteral("(99)9999-9999;0;_"));
    for (const char* oculto : {"ID_Pessoa", "Tipo_Pessoa"})
        if (Field* f = CdsPessoas->FindField(QString::fromLatin1(oculto)))
            f->SetVisible(false);
}

// --- TFrmPrinc_AdmOpe -----------------------------------------------------------------------------

TFrmPrinc_AdmOpe::TFrmPrinc_AdmOpe()
{
    SetCaption(QStringLiteral("Vemo® q5 - Relatórios Administrativos e Operacionais"));
    if (!DM1)
        DM1 = new TDM1(this);
    CdsRelatorios = new ClientDataSet(this);
    CdsRelatorios->setObjectName(QStringLiteral("CdsRelatorios"));
    CdsRelatorios->SetCommandText(
        QStringLiteral("SELECT ID_RelModulo, ID_Relatorio, Descricao, Nome_Form, Tipo_Form, Opc_Empresa, Opc_Contrato,"
                       " Opc_Data, Opc_Cliente, Opc_Fornecedor, Opc_Produto, Opc_CtaBancaria, Opc_Excel, Opc_Ordem,"
                       " Status FROM Rel_Cfg WHERE ID_RelModulo = 1 ORDER BY Descricao"));

    auto* raiz = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    g->addWidget(MakeLabel(this, "LbRelatorio", QStringLiteral("Relatório Selecionado")), 0, 0);
    DBLkpCmbRelatorios = MakeNamed<QComboBox>(this, "DBLkpCmbRelatorios");
    DBLkpCmbRelatorios->setMinimumWidth(420);
    g->addWidget(DBLkpCmbRelatorios, 0, 1, 1, 3);
    g->addWidget(MakeLabel(this, "LbDtaInicial", QStringLiteral("Data Inicial")), 1, 0);
    DtpDtaInicial = MakeNamed<QDateEdit>(this, "DtpDtaInicial");
    DtpDtaInicial->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtpDtaInicial->setCalendarPopup(true);
    DtpDtaInicial->setDate(QDate::currentDate());
    g->addWidget(DtpDtaInicial, 1, 1);
    g->addWidget(MakeLabel(this, "LbDtaFinal", QStringLiteral("Data Final")), 1, 2);
    DtpDtaFinal = MakeNamed<QDateEdit>(this, "DtpDtaFinal");
    DtpDtaFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtpDtaFinal->setCalendarPopup(true);
    DtpDtaFinal->setDate(QDate::currentDate());
    g->addWidget(DtpDtaFinal, 1, 3);
    g->addWidget(MakeLabel(this, "LbOrdem", QStringLiteral("Ordenado Por")), 2, 0);
    CmbOrdem = MakeNamed<QComboBox>(this, "CmbOrdem");
    g->addWidget(CmbOrdem, 2, 1, 1, 3);
    raiz->addLayout(g);
    auto* botoes = new QHBoxLayout;
    BtnVisualizar = MakeButton(this, "BtnVisualizar", QStringLiteral("Visualizar"));
    BtnSalvarExcel = MakeButton(this, "BtnSalvarExcel", QStringLiteral("Salvar em Excel"));
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Fechar"));
    botoes->addStretch();
    botoes->addWidget(BtnVisualizar);
    botoes->addWidget(BtnSalvarExcel);
    botoes->addWidget(BtnOk);
    raiz->addLayout(botoes);
    raiz->addStretch();

    ConnectGuarded(DBLkpCmbRelatorios, &QComboBox::activated, this, [this](int) { pAplicaOpcoes(); });
    ConnectGuarded(BtnVisualizar, &QPushButton::clicked, this, [this] { pVisualizar(); });
    ConnectGuarded(BtnSalvarExcel, &QPushButton::clicked, this, [this] {
        QFileDialog dialogo(this, QStringLiteral("Salvar em Excel"), QString(),
                            QStringLiteral("Arquivos Excel (*.xlsx)"));
        dialogo.setObjectName(QStringLiteral("DlgSalvarExcel"));
        dialogo.setAcceptMode(QFileDialog::AcceptSave);
        dialogo.setDefaultSuffix(QStringLiteral("xlsx"));
        dialogo.setOption(QFileDialog::DontUseNativeDialog);
        if (ShowModal(&dialogo) != mrOk || dialogo.selectedFiles().isEmpty())
            return;
        if (!fSalvarExcel(dialogo.selectedFiles().first()))
            MsgBox(QStringLiteral("Não foi possível gravar a planilha. Verifique se o arquivo não está aberto em outro "
                                  "programa e tente novamente."));
    });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { close(); });
}

TFrmPrinc_AdmOpe::~TFrmPrinc_AdmOpe() = default;

void TFrmPrinc_AdmOpe::FormShow()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    DM1->pRetornaDataSetServer(CdsRelatorios, QString());
    DBLkpCmbRelatorios->clear();
    for (CdsRelatorios->First(); !CdsRelatorios->Eof(); CdsRelatorios->Next())
        DBLkpCmbRelatorios->addItem(CdsRelatorios->FieldByName(QStringLiteral("Descricao"))->AsString(),
                                    CdsRelatorios->FieldByName(QStringLiteral("ID_Relatorio"))->Value());
    DBLkpCmbRelatorios->setCurrentIndex(DBLkpCmbRelatorios->count() > 0 ? 0 : -1);
    pAplicaOpcoes();
}

void TFrmPrinc_AdmOpe::FormClose()
{
    CdsRelatorios->Close();
}

void TFrmPrinc_AdmOpe::pAplicaOpcoes()
{
    CmbOrdem->clear();
    const bool escolhido = DBLkpCmbRelatorios->currentIndex() >= 0
                           && CdsRelatorios->Locate(QStringLiteral("ID_Relatorio"), DBLkpCmbRelatorios->currentData());
    const auto opcao = [this, escolhido](const char* campo) {
        return escolhido ? CdsRelatorios->FieldByName(QString::fromLatin1(campo))->Value() : QVariant();
    };
    const bool datas = escolhido && opcao("Opc_Data").toInt() == 0;
    DtpDtaInicial->setEnabled(datas);
    DtpDtaFinal->setEnabled(datas);
    BtnSalvarExcel->setEnabled(escolhido && opcao("Opc_Excel").toInt() == 0);
    // Texts each ended by ";"; what follows the last ";" is no choice.
    QStringList ordens = opcao("Opc_Ordem").toString().split(u';');
    ordens.removeLast();
    CmbOrdem->addItems(ordens);
    CmbOrdem->setEnabled(!ordens.isEmpty());
    CmbOrdem->setCurrentIndex(ordens.isEmpty() ? -1 : 0);
}

void TFrmPrinc_AdmOpe::pVisualizar()
{
    if (DBLkpCmbRelatorios->currentIndex() < 0
        || !CdsRelatorios->Locate(QStringLiteral("ID_Relatorio"), DBLkpCmbRelatorios->currentData()))
        return;
    const QString classe = QStringLiteral("T") + CdsRelatorios->FieldByName(QStringLiteral("Nome_Form"))->AsString();
    std::unique_ptr<FormBase> form = CreateClass(classe);
    if (!form)
        return;
    SetTag(form.get(), DBLkpCmbRelatorios->currentData().toInt());
    if (auto* r = form->findChild<Report*>(QStringLiteral("QuickRep1")))
        r->Preview();
}

bool TFrmPrinc_AdmOpe::fSalvarExcel(const QString& sArquivo)
{
    if (DBLkpCmbRelatorios->currentIndex() < 0
        || !CdsRelatorios->Locate(QStringLiteral("ID_Relatorio"), DBLkpCmbRelatorios->currentData()))
        return false;
    // The list the package carries; other reports' forms print only.
    if (CdsRelatorios->FieldByName(QStringLiteral("Nome_Form"))->AsString() != u"QRFrm_ListPessoas")
        return false;
    TQRFrm_ListPessoas lista;
    SetTag(&lista, DBLkpCmbRelatorios->currentData().toInt());
    lista.pCarregaPessoas();
    if (!lista.CdsPessoas->Active())
        return false;
    return fGravaPlanilhaExcel(lista.sTitulo(), *lista.CdsPessoas, sArquivo);
}

} // namespace vemo::packs

using vemo::packs::TFrmPrinc_AdmOpe;
using vemo::packs::TQRFrm_ListPessoas;
VEMO_REGISTER_CLASS(TFrmPrinc_AdmOpe);
VEMO_REGISTER_CLASS(TQRFrm_ListPessoas);
