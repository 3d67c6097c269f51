#include "UCadCli_MRNovo.h"
#include "UMRNovoRegras.h"

#include "clients/UCadClientes.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/EditMask.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

TFrmCadCli_MRNovo::TFrmCadCli_MRNovo(QWidget* parent)
    : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_MRNovo"));
    SetCaption(QStringLiteral(" Incluindo Mapeamento de Riscos"));
    SetTag(this, 0);
    CdsLocais = new ClientDataSet(this);
    CdsPPRA = new ClientDataSet(this);

    GboxTipoCadastro = MakeNamed<QGroupBox>(this, "GboxTipoCadastro");
    GboxTipoCadastro->setTitle(QStringLiteral("Iniciando Novo Levantamento"));
    GrpTipoCadastro = new QButtonGroup(this);
    auto* tipos = new QVBoxLayout(GboxTipoCadastro);
    const QStringList itens = fTiposNovoMapa();
    for (int i = 0; i < itens.size(); ++i) {
        auto* r = new QRadioButton(itens[i], GboxTipoCadastro);
        r->setObjectName(QStringLiteral("RbTipoCadastro%1").arg(i));
        GrpTipoCadastro->addButton(r, i);
        tipos->addWidget(r);
    }
    ConnectGuarded(GrpTipoCadastro, &QButtonGroup::idClicked, this, [this](int i) { pEscolheTipo(i); });

    LbLocal = MakeLabel(this, "LbLocal", QStringLiteral("Selecione o Estabelecimento"));
    LbLocal_Obrig = MakeLabel(this, "LbLocal_Obrig", QStringLiteral("*"));
    DBLkpCmbLocalLev = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbLocalLev");
    DBLkpCmbLocalLev->SetListDataSet(CdsLocais);
    DBLkpCmbLocalLev->SetKeyField(QStringLiteral("ID_Local"));
    DBLkpCmbLocalLev->SetListField(QStringLiteral("Nome_Local"));
    ConnectGuarded(DBLkpCmbLocalLev, &QComboBox::activated, this, [this] { pFechaLocal(); });
    LbPPRA = MakeLabel(this, "LbPPRA", QStringLiteral("Selecione o Ano"));
    SetTag(LbPPRA, -1);
    LbPPRA_Obrig = MakeLabel(this, "LbPPRA_Obrig", QStringLiteral("*"));
    DBLkpCmbPPRA = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbPPRA");
    DBLkpCmbPPRA->SetListDataSet(CdsPPRA);
    DBLkpCmbPPRA->SetKeyField(QStringLiteral("ID_MapRisco"));
    DBLkpCmbPPRA->SetListField(QStringLiteral("Dsc_PPRA"));
    ConnectGuarded(DBLkpCmbPPRA, &DBLookupComboBox::dropDown, this, [this] { pAbrePeriodos(); });
    for (QLabel* l : {LbLocal_Obrig, LbPPRA_Obrig}) {
        l->setStyleSheet(QStringLiteral("color: red;"));
        l->setVisible(false);
    }
    DBLkpCmbLocalLev->setEnabled(false);
    DBLkpCmbPPRA->setEnabled(false);

    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { pConfirma(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto* grade = new QGridLayout;
    grade->addWidget(LbLocal, 0, 0);
    grade->addWidget(LbLocal_Obrig, 0, 1);
    grade->addWidget(DBLkpCmbLocalLev, 1, 0, 1, 2);
    grade->addWidget(LbPPRA, 2, 0);
    grade->addWidget(LbPPRA_Obrig, 2, 1);
    grade->addWidget(DBLkpCmbPPRA, 3, 0, 1, 2);
    grade->setColumnStretch(0, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GboxTipoCadastro);
    layout->addLayout(grade);
    layout->addStretch(1);
    layout->addLayout(botoes);
    resize(520, 340);
}

void TFrmCadCli_MRNovo::pAbreSobre(clients::TListasCliente* Listas)
{
    m_listas = Listas;
}

int TFrmCadCli_MRNovo::ItemIndex() const
{
    return GrpTipoCadastro->checkedId();
}

void TFrmCadCli_MRNovo::FormShow()
{
    CursorEspera espera;
    const ClientDataSet* cliente = m_listas->Form()->Cadastro();
    pRetornaDataSetServer(CdsLocais, fSqlLocaisNovoMapa(),
                          {{QStringLiteral("ID_Cliente"), fValorCampo(cliente, "ID_Pessoa")},
                           {QStringLiteral("Nome_Cliente"), fValorCampo(cliente, "Nome")},
                           {QStringLiteral("Nro_Docto"), fValorCampo(cliente, "Nro_Docto")}});
    if (Field* f = CdsLocais->FindField(QStringLiteral("Nro_Docto")))
        f->SetEditMask(QStringLiteral("99.999.999/9999-99;0; "));
    pPeriodosVazios();
    const int tpDocumentacao = fInteiroCampo(DM1->CdsCfgConn, "tpDocumentacao");
    for (int i = 0; i < GrpTipoCadastro->buttons().size(); ++i)
        GrpTipoCadastro->button(i)->setEnabled(fTipoNovoMapaHabilitado(i, tpDocumentacao));
    DBLkpCmbLocalLev->SetKeyValue(QVariant());
    DBLkpCmbPPRA->SetKeyValue(QVariant());
}

void TFrmCadCli_MRNovo::pPeriodosVazios()
{
    pRetornaDataSetServer(CdsPPRA, fSqlPeriodosVazio());
    DBLkpCmbPPRA->SetKeyValue(QVariant());
}

void TFrmCadCli_MRNovo::pEscolheTipo(int iTipo)
{
    const bool origem = fPedeMapaOrigem(iTipo);
    DBLkpCmbLocalLev->setEnabled(origem);
    DBLkpCmbPPRA->setEnabled(origem);
    LbLocal_Obrig->setVisible(origem);
    LbPPRA_Obrig->setVisible(origem);
}

void TFrmCadCli_MRNovo::pFechaLocal()
{
    const QVariant local = DBLkpCmbLocalLev->KeyValue();
    if (local.isNull() || local.toInt() == Tag(LbPPRA))
        return;
    pPeriodosVazios();
    SetTag(LbPPRA, local.toInt());
}

void TFrmCadCli_MRNovo::pAbrePeriodos()
{
    const QVariant local = DBLkpCmbLocalLev->KeyValue();
    if (local.isNull() || CdsPPRA->RecordCount() > 1)
        return;
    CursorEspera espera;
    pRetornaDataSetServer(CdsPPRA, fSqlPeriodosNovoMapa(),
                          {{QStringLiteral("ID_Cliente"), fValorCampo(m_listas->Form()->Cadastro(), "ID_Pessoa")},
                           {QStringLiteral("ID_Local"), local}});
    SetTag(LbPPRA, local.toInt());
}

void TFrmCadCli_MRNovo::pConfirma()
{
    EscolhaNovoMapa e;
    e.iTipo = ItemIndex();
    e.bLocal = !DBLkpCmbLocalLev->KeyValue().isNull() && !DBLkpCmbLocalLev->currentText().isEmpty();
    const QVariant mapa = DBLkpCmbPPRA->KeyValue();
    e.bPeriodo = !mapa.isNull() && mapa.toInt() > 0 && !DBLkpCmbPPRA->currentText().isEmpty();
    e.sPeriodo = DBLkpCmbPPRA->currentText();
    if (e.bPeriodo && CdsPPRA->Locate(QStringLiteral("ID_MapRisco"), mapa))
        e.tpLevOrigem = fInteiroCampo(CdsPPRA, "tpLevFatRiscos");
    e.tpLevConfig = fInteiroCampo(DM1->CdsCfgConn, "tpLevFatRiscos");
    const PassoNovoMapa p = fPassoNovoMapa(e);
    if (!p.sRecusa.isEmpty()) {
        switch (p.foco) {
        case PassoNovoMapa::fcTipo:
            GboxTipoCadastro->setFocus();
            break;
        case PassoNovoMapa::fcLocal:
            DBLkpCmbLocalLev->setFocus();
            break;
        case PassoNovoMapa::fcPeriodo:
            DBLkpCmbPPRA->setFocus();
            break;
        case PassoNovoMapa::fcNenhum:
            break;
        }
        MsgBoxAbort(p.sRecusa);
    }
    if (!p.sPergunta.isEmpty() && !Confirma(p.sPergunta))
        Abort();
    if (p.bServidor) {
        CursorEspera espera;
        TDMClientesClient servidor(DM1->SQLConn);
        SetTag(this, servidor.fCopiarMR(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"),
                                        fInteiroCampo(m_listas->Form()->Cadastro(), "ID_Pessoa"), m_listas->LocalMapas(),
                                        mapa.toInt(), fIDUsuarioLogado(), e.iTipo));
    }
    done(mrOk);
}

} // namespace vemo

#include "moc_UCadCli_MRNovo.cpp"
