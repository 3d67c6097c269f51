/*
 * Lists the charges of one client in a read-only grid. The opener calls pAbre with the client's
 * ID, which reopens the dataset with that parameter, sets up the columns and gives two of them a
 * delegate that draws their value as a tick box. Showing the form then only maximises it, and
 * closing it closes the dataset, so pAbre is needed again before the next showing.
 */
#include "UCadCli_Cobrancas.h"

#include "UCliListas.h"

#include "core/UCamposModulos.h"
#include "core/UDM1.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vemo {

namespace {

// A column drawn as a check box, ticked when the value is 0.
class CaixaMarcada : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints in two passes: the ordinary cell with its text removed, which keeps the selection
    // colours, then the check box on top.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fundo = option;
        initStyleOption(&fundo, index);
        fundo.text.clear();
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &fundo, painter, fundo.widget);
        const QVariant valor = index.data(Qt::EditRole);
        QStyleOptionButton caixa;
        // The box leaves 4 pixels of the row's height free and stops at 16: a row of 18 gives 14,
        // a row of 30 gives 16. In a column 60 wide, a box of 16 starts 22 pixels in.
        const int lado = qMin(option.rect.height() - 4, 16);
        caixa.rect = QRect(option.rect.x() + (option.rect.width() - lado) / 2, option.rect.y() + 2, lado, lado);
        // An empty value must be ruled out first, because a null QVariant converts to 0 and would
        // show as ticked.
        caixa.state = QStyle::State_Enabled
            | (!valor.isNull() && valor.isValid() && valor.toInt() == 0 ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &caixa, painter, fundo.widget);
    }
};

} // namespace

TFrmCadCli_Cobrancas::TFrmCadCli_Cobrancas(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_Cobrancas"));
    SetCaption(QStringLiteral("Cobranças Realizadas - Mensalidades de Contratos"));
    CdsCli_Cobrancas = new ClientDataSet(this);
    CdsCli_Cobrancas->setObjectName(QStringLiteral("CdsCli_Cobrancas"));
    CdsCli_Cobrancas->SetProviderName(QStringLiteral("DspCli_Cobrancas"));
    CdsCli_Cobrancas->SetRemoteServer(DM1->DMClientes);
    DsCli_Cobrancas = new DataSource(CdsCli_Cobrancas, this);
    DBGridCobrancas = new DBGrid(this);
    DBGridCobrancas->setObjectName(QStringLiteral("DBGridCobrancas"));
    DBGridCobrancas->setDataSource(DsCli_Cobrancas);
    DBGridCobrancas->SetReadOnly(true);
    DBGridCobrancas->SetMultiSelect(true);
    BtnFechar = MakeButton(this, "BtnFechar", QStringLiteral("Fechar"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGridCobrancas, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnFechar);
    layout->addLayout(botoes);
    connect(BtnFechar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(1340, 600);
}

void TFrmCadCli_Cobrancas::pAbre(int iID_Cliente)
{
    ClientDataSet* ds = CdsCli_Cobrancas;
    ds->Close();
    // The parameters stay in the dataset after Close, so they are fetched only while the list is
    // empty; later calls just change the value.
    if (ds->params().isEmpty())
        ds->FetchParams();
    if (ds->params().count() > 0)
        ds->params()[0].value = iID_Cliente;
    ds->Open();
    for (const char* campo : {"Dta_Cobranca", "Dta_Inicio", "Dta_Cad"}) {
        if (ds->FindField(QString::fromLatin1(campo)))
            pCampoData(*ds, campo);
    }
    // The names in columns that leave room for the others on the screen.
    for (const char* campo : {"Nome_Empresa", "Nome_Local"}) {
        if (Field* f = ds->FindField(QString::fromLatin1(campo)))
            f->SetDisplayWidth(30);
    }
    clients::pColunas(ds, DBGridCobrancas,
                      {{"Nome_Empresa", "Empresa"}, {"Nome_Local", "Local"}, {"Dta_Cobranca", "Final Período"},
                       {"Dta_Inicio", "Início Período"}, {"ID_Contrato", "Nº do Contrato"}, {"ID_Fatura", "Nº Fatura"},
                       {"ID_Titulo", "ID Título"}, {"ServMedCalc", "Exames"}, {"ServMTCalc", "Serviços"},
                       {"Dta_Cad", "Data"}, {"Usuario", "Usuário"}});
    auto* caixa = new CaixaMarcada(DBGridCobrancas);
    // Columns count from 0 in the order given to pColunas above, so 7 is ServMedCalc and 8 is
    // ServMTCalc. A column added or moved before them means changing these numbers.
    DBGridCobrancas->setItemDelegateForColumn(7, caixa);
    DBGridCobrancas->setItemDelegateForColumn(8, caixa);
}

void TFrmCadCli_Cobrancas::FormShow()
{
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmCadCli_Cobrancas::FormClose()
{
    CdsCli_Cobrancas->Close();
}

} // namespace vemo

#include "moc_UCadCli_Cobrancas.cpp"
