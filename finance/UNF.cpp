#include "UNF.h"

#include "UCta_ReceberComum.h"
#include "UFinanceiroRegras.h"
#include "UNFRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/rules/UNotaFiscal.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

using namespace finance;

namespace {

const QString kSQLMotivos = QStringLiteral("SELECT ID_MotCancNF, Descricao AS Dsc_MotCancNF FROM Mot_CancNF");

QString texto(const ClientDataSet* Cds, const char* campo)
{
    const Field* f = Cds ? Cds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f ? f->DisplayText() : QString();
}

} // namespace

TFrmNF::TFrmNF(ClientDataSet* Lista, ClientDataSet* Cds, const QDate& dTrabalho, QWidget* parent)
    : FormBase(parent), CdsNF(Cds), m_lista(Lista), m_trabalho(dTrabalho)
{
    setObjectName(QStringLiteral("FrmNF"));
    SetCaption(QStringLiteral("Vemo® q5 - Notas Fiscais (NF-e)"));
    CdsNF_Itens = fConjuntoForm(this, "CdsNF_Itens");
    CdsDetalhes = fConjuntoForm(this, "CdsDetalhes");
    CdsMot_CancNF = fConjuntoForm(this, "CdsMot_CancNF");
    m_dsNF = new DataSource(CdsNF, this);
    CdsNF->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
        if (!m_comando.isEmpty())
            ownerData = m_comando;
    };
    CdsNF->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };

    auto* raiz = new QVBoxLayout(this);
    auto* cima = new QHBoxLayout;
    const auto grupo = [this](const QString& titulo) {
        auto* g = new QGroupBox(titulo, this);
        new QGridLayout(g);
        return g;
    };
    const auto poe = [this](QGroupBox* g, const char* nome, const QString& rotulo, int col, const QString& valor) {
        auto* grade = static_cast<QGridLayout*>(g->layout());
        grade->addWidget(new QLabel(rotulo, g), 0, col);
        QLineEdit* e = campo(nome, valor);
        e->setParent(g);
        grade->addWidget(e, 1, col);
        return e;
    };
    QGroupBox* rps = grupo(QStringLiteral("RPS"));
    poe(rps, "EdCod_NF", QStringLiteral("Número RPS"), 0, texto(CdsNF, "Cod_NF"));
    poe(rps, "EdCadastro", QStringLiteral("Cadastro"), 1, texto(CdsNF, "Dta_Cad") + u' ' + texto(CdsNF, "Hora_Cad"))
        ->setMinimumWidth(170);
    QGroupBox* nfe = grupo(QStringLiteral("NF-e"));
    poe(nfe, "EdCod_NFe", QStringLiteral("Número NF-e"), 0, texto(CdsNF, "Cod_NFe"));
    poe(nfe, "EdCod_Verificador", QStringLiteral("Código Verificador"), 1, texto(CdsNF, "Cod_Verificador"));
    poe(nfe, "EdDta_Emissao", QStringLiteral("Data Emissão"), 2, texto(CdsNF, "Dta_Emissao"));
    cima->addWidget(rps);
    cima->addWidget(nfe, 1);
    raiz->addLayout(cima);
    QGroupBox* tomador = grupo(QStringLiteral("Tomador de Serviços"));
    poe(tomador, "EdNro_Docto", QStringLiteral("Nº do CNPJ"), 0, texto(Lista, "Nro_Docto"));
    poe(tomador, "EdNome_Cliente", QStringLiteral("Nome"), 1, texto(Lista, "Nome_Cliente"));
    static_cast<QGridLayout*>(tomador->layout())->setColumnStretch(1, 1);
    raiz->addWidget(tomador);

    raiz->addWidget(new QLabel(QStringLiteral("Descriminação dos Serviços"), this));
    DBGridItens = MakeNamed<DBGrid>(this, "DBGridItens");
    DBGridItens->setDataSource(new DataSource(CdsNF_Itens, this));
    DBGridItens->SetReadOnly(true);
    raiz->addWidget(DBGridItens, 1);

    QGroupBox* servico = grupo(QStringLiteral("Código do Serviço"));
    poe(servico, "EdCod_Servico", QStringLiteral("Código"), 0, texto(Lista, "Cod_Servico"));
    QLineEdit* dsc = poe(servico, "EdDsc_CodServico", QStringLiteral("Descrição"), 1, QString());
    static_cast<QGridLayout*>(servico->layout())->setColumnStretch(1, 1);
    raiz->addWidget(servico);

    QGroupBox* valores = grupo(QStringLiteral("Valores e Impostos"));
    const Currency pcc = fMoedaCampo(Lista, "Vlr_PIS") + fMoedaCampo(Lista, "Vlr_Cofins") + fMoedaCampo(Lista, "Vlr_CSLL");
    poe(valores, "EdVlr_INSS", QStringLiteral("Valor INSS"), 0, fTextoMoeda(fMoedaCampo(CdsNF, "Vlr_INSS")));
    poe(valores, "EdVlr_PCC", QStringLiteral("Valor PCC"), 1, fTextoMoeda(pcc));
    poe(valores, "EdVlr_IR", QStringLiteral("Valor IR"), 2, fTextoMoeda(fMoedaCampo(CdsNF, "Vlr_IR")));
    poe(valores, "EdVlr_ISS", QStringLiteral("Valor ISS (%1)").arg(texto(Lista, "Pct_Aliquota")), 3,
        fTextoMoeda(fMoedaCampo(CdsNF, "Vlr_ISS")));
    poe(valores, "EdVlr_Total", QStringLiteral("Valor Total"), 4, fTextoMoeda(fMoedaCampo(CdsNF, "Vlr_Total")));
    poe(valores, "EdVlr_Liquido", QStringLiteral("Valor Líquido"), 5, fTextoMoeda(fMoedaCampo(CdsNF, "Vlr_Liquido")));
    auto* deducoes = new QHBoxLayout;
    deducoes->addWidget(new QLabel(QStringLiteral("Dedução de Impostos:"), valores));
    const struct {
        const char* campo;
        const char* rotulo;
    } caixas[] = {{"Deducao_ISS", "ISS"}, {"Deducao_IR", "IR"}, {"Deducao_PCC", " PIS, COFINS e CSLL"}, {"Deducao_INSS", "INSS"}};
    for (const auto& c : caixas) {
        auto* k = new QCheckBox(QString::fromUtf8(c.rotulo), valores);
        k->setChecked(fInteiroCampo(CdsNF, c.campo, 1) == 0);
        k->setEnabled(false);
        deducoes->addWidget(k);
    }
    auto* simples = new QCheckBox(QStringLiteral("Optante Pelo Simples"), valores);
    simples->setChecked(fInteiroCampo(CdsNF, "Enquadramento") == 2);
    simples->setEnabled(false);
    deducoes->addWidget(simples);
    deducoes->addStretch(1);
    static_cast<QGridLayout*>(valores->layout())->addLayout(deducoes, 2, 0, 1, 6);
    raiz->addWidget(valores);

    QGroupBox* canc = grupo(QStringLiteral("Cancelamento"));
    auto* gc = static_cast<QGridLayout*>(canc->layout());
    gc->addWidget(new QLabel(QStringLiteral("Motivo"), canc), 0, 0);
    DBLkpCmbMot_CancNF = MakeNamed<DBLookupComboBox>(canc, "DBLkpCmbMot_CancNF");
    DBLkpCmbMot_CancNF->SetListDataSet(CdsMot_CancNF);
    DBLkpCmbMot_CancNF->SetKeyField(QStringLiteral("ID_MotCancNF"));
    DBLkpCmbMot_CancNF->SetListField(QStringLiteral("Dsc_MotCancNF"));
    DBLkpCmbMot_CancNF->setDataSource(m_dsNF);
    DBLkpCmbMot_CancNF->setDataField(QStringLiteral("ID_MotCancNF"));
    DBLkpCmbMot_CancNF->setMinimumWidth(300);
    pListaEscolha(DBLkpCmbMot_CancNF, [this] {
        pRetornaDataSetServer(CdsMot_CancNF, kSQLMotivos + QStringLiteral(" ORDER BY Descricao"));
    });
    gc->addWidget(DBLkpCmbMot_CancNF, 1, 0);
    gc->addWidget(new QLabel(QStringLiteral("Data Cancelamento"), canc), 0, 1);
    DtpDta_Canc = MakeNamed<DBDataPicker>(canc, "DtpDta_Canc");
    DtpDta_Canc->setDataSource(m_dsNF);
    DtpDta_Canc->setDataField(QStringLiteral("Dta_Canc"));
    gc->addWidget(DtpDta_Canc, 1, 1);
    gc->addWidget(new QLabel(QStringLiteral("Usuário"), canc), 0, 2);
    EdUsuarioCanc = campo("EdUsuarioCanc", QString());
    EdUsuarioCanc->setParent(canc);
    gc->addWidget(EdUsuarioCanc, 1, 2);
    CkbCancVenda = MakeNamed<QCheckBox>(canc, "CkbCancVenda");
    CkbCancVenda->setText(QStringLiteral("Cancelar a Venda"));
    gc->addWidget(CkbCancVenda, 1, 3);
    BtnCanc_NF = MakeButton(canc, "BtnCanc_NF", QStringLiteral("Cancelar Nota Fiscal"));
    gc->addWidget(BtnCanc_NF, 1, 4);
    gc->setColumnStretch(5, 1);
    raiz->addWidget(canc);
    ConnectGuarded(BtnCanc_NF, &QPushButton::clicked, this, [this] { BtnCanc_NFClick(); });

    m_dscCodServico = dsc;
    pDetalhes();
    resize(1000, kMaxFormHeight);
}

// The service code's description, the reason and the users, as stored.
void TFrmNF::pDetalhes()
{
    const int id = fInteiroCampo(CdsNF, "ID_NF");
    pRetornaDataSetServer(
        CdsDetalhes,
        QStringLiteral("SELECT CS.Descricao AS Dsc_CodServico, NF.ID_MotCancNF, MCanc.Descricao AS Dsc_MotCancNF,"
                       " Usu.Usuario, UsuCanc.Usuario AS UsuarioCanc FROM NF"
                       " LEFT JOIN Usu_Cfg Usu ON NF.ID_Usu_Cad = Usu.ID_Usuario"
                       " LEFT JOIN Tab_CodServico CS ON NF.ID_TabCodServico = CS.ID_TabCodServico"
                       " LEFT JOIN Mot_CancNF MCanc ON NF.ID_MotCancNF = MCanc.ID_MotCancNF"
                       " LEFT JOIN Usu_Cfg UsuCanc ON NF.ID_Usu_Canc = UsuCanc.ID_Usuario WHERE NF.ID_NF = :ID"),
        {{QStringLiteral("ID"), id}});
    m_dscCodServico->setText(texto(CdsDetalhes, "Dsc_CodServico"));
    EdUsuarioCanc->setText(texto(CdsDetalhes, "UsuarioCanc"));
    // The reason box holds only the stored reason until it drops down.
    pRetornaDataSetServer(CdsMot_CancNF, kSQLMotivos + QStringLiteral(" WHERE ID_MotCancNF = :ID"),
                          {{QStringLiteral("ID"), fInteiroCampo(CdsDetalhes, "ID_MotCancNF", -1)}});
}

QLineEdit* TFrmNF::campo(const char* nome, const QString& valor)
{
    auto* e = MakeNamed<QLineEdit>(this, nome);
    e->setText(valor);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    SetReadOnlyLook(e, true);
    return e;
}

void TFrmNF::FormShow()
{
    FormBase::FormShow();
    const int id = fInteiroCampo(CdsNF, "ID_NF");
    pRetornaDataSetServer(CdsNF_Itens,
                          QStringLiteral("SELECT P.Descricao AS Dsc_Produto, NFI.Qtde, NFI.Vlr_Unitario, NFI.Vlr_SubTotal"
                                         " FROM NF_Itens NFI INNER JOIN Produtos P ON P.ID_Produto = NFI.ID_Produto"
                                         " WHERE NFI.ID_NF = :ID ORDER BY NFI.ID_Item"),
                          {{QStringLiteral("ID"), id}});
    pFormatoValores(CdsNF_Itens);
    DBGridItens->SetColumns({QStringLiteral("Dsc_Produto"), QStringLiteral("Qtde"), QStringLiteral("Vlr_Unitario"),
                             QStringLiteral("Vlr_SubTotal")},
                            {QStringLiteral("Descrição"), QStringLiteral("Quantidade"), QStringLiteral("Valor Unitário"),
                             QStringLiteral("Total")});
    pRegrasCancelamento();
}

void TFrmNF::pRegrasCancelamento()
{
    m_podeCancelar = rules::fPodeCancelarNF(fInteiroCampo(CdsNF, "Situacao"), fInteiroCampo(CdsNF, "Status"),
                                           fDataCampo(CdsNF, "Dta_Emissao"), m_trabalho);
    for (QWidget* w : std::initializer_list<QWidget*>{BtnCanc_NF, DBLkpCmbMot_CancNF, DtpDta_Canc})
        w->setEnabled(m_podeCancelar);
    if (m_podeCancelar && !m_pedidoLido) {
        m_pedidoLido = true;
        const QVariantMap chave = {{QStringLiteral("Empresa"), fEmpresaLogada()},
                                   {QStringLiteral("Pedido"), fValorCampo(CdsNF, "ID_Pedido")}};
        ClientDataSet pedido;
        pRetornaDataSetServer(&pedido,
                              QStringLiteral("SELECT ID_Fatura, Tipo_Pedido, Tipo_Fatura, Parcelas, Parc_Faturada"
                                             " FROM Pedidos WHERE ID_Empresa = :Empresa AND ID_Pedido = :Pedido"),
                              chave);
        m_fatura = pedido.IsEmpty() ? QString() : texto(&pedido, "ID_Fatura");
        m_tipoPedido = fInteiroCampo(&pedido, "Tipo_Pedido");
        m_tipoFatura = fInteiroCampo(&pedido, "Tipo_Fatura");
        const int nf = fInteiroCampo(CdsNF, "ID_NF");
        if (!pedido.IsEmpty() && m_tipoFatura == 2) {
            ClientDataSet notas;
            pRetornaDataSetServer(&notas,
                                  QStringLiteral("SELECT ID_NF FROM Ped_Fatura WHERE ID_Empresa = :Empresa"
                                                 " AND ID_Pedido = :Pedido AND ID_NF IS NOT NULL ORDER BY ID_NF"),
                                  chave);
            for (int i = 0; i < notas.RecordCount(); ++i)
                if (notas.valueAt(i, 0).toInt() == nf)
                    m_posicao = i + 1;
            m_vendaCancelavel = m_posicao == 1;
        } else if (!pedido.IsEmpty() && m_tipoFatura == 3) {
            ClientDataSet canceladas;
            pRetornaDataSetServer(&canceladas,
                                  QStringLiteral("SELECT PF.ID_NF FROM Ped_Fatura PF INNER JOIN NF ON NF.ID_NF = PF.ID_NF"
                                                 " WHERE PF.ID_Empresa = :Empresa AND PF.ID_Fatura = :Fatura"
                                                 " AND NF.Situacao = 1"),
                                  {{QStringLiteral("Empresa"), fEmpresaLogada()},
                                   {QStringLiteral("Fatura"), fValorCampo(&pedido, "ID_Fatura")}});
            m_vendaCancelavel = canceladas.IsEmpty();
        }
    }
    CkbCancVenda->setEnabled(m_podeCancelar && m_vendaCancelavel);
}

void TFrmNF::BtnCanc_NFClick()
{
    if (fInteiroCampo(CdsNF, "ID_MotCancNF") < 1) {
        DBLkpCmbMot_CancNF->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento o motivo do cancelamento."));
    }
    const QString recusa = fRecusaDataCancelamento(fDataCampo(CdsNF, "Dta_Canc"), fDataCampo(CdsNF, "Dta_Cad"),
                                                   fDataCampo(CdsNF, "Dta_Emissao"), fInteiroCampo(CdsNF, "Status"),
                                                   m_trabalho);
    if (!recusa.isEmpty()) {
        DtpDta_Canc->setFocus();
        MsgBoxAbort(recusa);
    }
    if (!Confirma(QStringLiteral("Deseja realmente cancelar esta nota fiscal?")))
        return;
    if (!CdsNF->IsEditing())
        CdsNF->Edit();
    CdsNF->FieldByName(QStringLiteral("Situacao"))->SetAsInteger(1);
    CdsNF->FieldByName(QStringLiteral("ID_Usu_Canc"))->SetAsInteger(fIdUsuarioLogado());
    CdsNF->Post();
    rules::ComandoCancelaNF c;
    c.iEmpresa = fEmpresaLogada();
    c.iPedido = fInteiroCampo(m_lista, "ID_Pedido");
    c.iNF = fInteiroCampo(m_lista, "ID_NF");
    c.sFatura = m_fatura;
    c.dCancelamento = fDataCampo(CdsNF, "Dta_Canc");
    c.iTipoPedido = m_tipoPedido;
    c.iTipoFatura = m_tipoFatura;
    c.iPosicao = m_posicao;
    c.bCancelaVenda = CkbCancVenda->isEnabled() && CkbCancVenda->isChecked();
    c.iUsuario = fIdUsuarioLogado();
    m_comando = rules::fComandoCancelaNF(c);
    const auto limpa = qScopeGuard([this] { m_comando.clear(); });
    try {
        if (CdsNF->ApplyUpdates(0) > 0)
            Abort();
    } catch (...) {
        // A refused cancellation leaves the invoice on screen as it was.
        CdsNF->CancelUpdates();
        throw;
    }
    pDetalhes();
    pRegrasCancelamento();
}

void TFrmNF::FormClose()
{
    if (CdsNF->IsEditing())
        CdsNF->Cancel();
    CdsNF->CancelUpdates();
    // The list shows the cancellation at once.
    const int situacao = fInteiroCampo(CdsNF, "Situacao");
    if (m_lista && m_lista->Active() && !m_lista->IsEmpty() && fInteiroCampo(m_lista, "Situacao") != situacao) {
        m_lista->Edit();
        m_lista->FieldByName(QStringLiteral("Situacao"))->SetAsInteger(situacao);
        m_lista->Post();
        m_lista->MergeChangeLog();
    }
    FormBase::FormClose();
}

} // namespace vemo

#include "moc_UNF.cpp"
