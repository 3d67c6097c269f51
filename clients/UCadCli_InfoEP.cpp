#include "UCadCli_InfoEP.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

const QString kTituloEPI = QStringLiteral("Equipamentos de Proteção EPI");
const QString kTituloEPC = QStringLiteral("Equipamentos de Proteção EPC");

} // namespace

TFrmCadCli_InfoEP::TFrmCadCli_InfoEP(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_InfoEP"));
    SetCaption(kTituloEPI);
    DsInfoEP = new DataSource(this);
    DsInfoEP->setObjectName(QStringLiteral("DsInfoEP"));
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* grade = new QGridLayout(dados);
    grade->setContentsMargins(10, 10, 10, 4);
    grade->setVerticalSpacing(2);
    DBEdID = MakeNamed<DBEdit>(dados, "DBEdID");
    DBEdID->setDataSource(DsInfoEP);
    DBEdID->setDataField(QStringLiteral("ID_InfoEP"));
    DBEdID->setMaximumWidth(90);
    EdDsc_EP = MakeNamed<QLineEdit>(dados, "EdDsc_EP");
    LbNro_CA = MakeLabel(dados, "LbNro_CA", QStringLiteral("Número do CA"));
    EdNro_CA = MakeNamed<QLineEdit>(dados, "EdNro_CA");
    for (QLineEdit* e : {static_cast<QLineEdit*>(DBEdID), EdDsc_EP, EdNro_CA}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    grade->addWidget(MakeLabel(dados, "LbID", QStringLiteral("ID")), 0, 0);
    grade->addWidget(MakeLabel(dados, "LbDsc_EP", QStringLiteral("Descrição")), 0, 1);
    grade->addWidget(LbNro_CA, 0, 2);
    grade->addWidget(DBEdID, 1, 0);
    grade->addWidget(EdDsc_EP, 1, 1);
    grade->addWidget(EdNro_CA, 1, 2);
    auto* validade = MakeNamed<QGroupBox>(dados, "GboxValidade");
    validade->setTitle(QStringLiteral("Validade do Lote"));
    auto* datas = new QGridLayout(validade);
    DtpDta_Emissao = MakeNamed<DBDataPicker>(validade, "DtpDta_Emissao");
    DtpDta_Emissao->setDataSource(DsInfoEP);
    DtpDta_Emissao->setDataField(QStringLiteral("Dta_Emissao"));
    DtpDta_Validade = MakeNamed<DBDataPicker>(validade, "DtpDta_Validade");
    DtpDta_Validade->setDataSource(DsInfoEP);
    DtpDta_Validade->setDataField(QStringLiteral("Dta_Validade"));
    datas->addWidget(MakeLabel(validade, "LbDta_Emissao", QStringLiteral("Data Emissão")), 0, 0);
    datas->addWidget(MakeLabel(validade, "LbDta_Validade", QStringLiteral("Data Validade")), 0, 1);
    datas->addWidget(DtpDta_Emissao, 1, 0);
    datas->addWidget(DtpDta_Validade, 1, 1);
    grade->addWidget(validade, 2, 0, 1, 2);
    DBCkbStatus = MakeNamed<DBCheckBox>(dados, "DBCkbStatus");
    DBCkbStatus->setText(QStringLiteral("Desativado"));
    DBCkbStatus->SetReversed(true);
    DBCkbStatus->setDataSource(DsInfoEP);
    DBCkbStatus->setDataField(QStringLiteral("Status"));
    grade->addWidget(DBCkbStatus, 2, 2, Qt::AlignBottom);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(3, 1);
    Painel = fPainelCadastro(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(dados, 1);
    layout->addWidget(Painel.Panel);
    for (QPushButton* b : {Painel.BtnOk, Painel.BtnCancelar})
        ConnectGuarded(b, &QPushButton::clicked, this, [this, b] { BtnOkClick(b); });
    resize(560, 220);
}

ClientDataSet* TFrmCadCli_InfoEP::InfoEP() const
{
    return DsInfoEP->DataSet();
}

void TFrmCadCli_InfoEP::FormShow()
{
    CursorEspera espera;
    ClientDataSet* ds = InfoEP();
    pSetCli_Cfg(DM1->CdsClientes->FieldByName(QStringLiteral("ID_Pessoa"))->AsInteger());
    const bool epc = ds->FieldByName(QStringLiteral("tpEP"))->AsInteger() == 2;
    SetCaption(epc ? kTituloEPC : kTituloEPI);
    if (ds->IsEditing()) {
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        Painel.Panel->setFocus();
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
    EdDsc_EP->setText(ds->FieldByName(QStringLiteral("Dsc_EP"))->AsString());
    EdNro_CA->setText(ds->FieldByName(QStringLiteral("Nro_CA"))->AsString());
    // An EPC has no certificate: its description takes the certificate's place.
    LbNro_CA->setVisible(!epc);
    EdNro_CA->setVisible(!epc);
    auto* grade = static_cast<QGridLayout*>(EdDsc_EP->parentWidget()->layout());
    grade->addWidget(EdDsc_EP, 1, 1, 1, epc ? 2 : 1);
}

void TFrmCadCli_InfoEP::BtnOkClick(QPushButton* Sender)
{
    if (Sender == Painel.BtnCancelar) {
        done(mrCancel);
        return;
    }
    ClientDataSet* ds = InfoEP();
    pValidaCamposObrigatorios(ds);
    pConfirmaLinha(ds);
    done(mrOk);
}

bool TFrmCadCli_InfoEP::FormCloseQuery()
{
    return fPodeFecharLinha(InfoEP());
}

void TFrmCadCli_InfoEP::FormClose()
{
    pDescartaLinha(InfoEP());
}

} // namespace vemo

#include "moc_UCadCli_InfoEP.cpp"
