#include "UCadCli_MRAdendos.h"

#include "UCadCli_MRRealocaFunc.h"
#include "UCadCli_MapRiscos.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Field.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// Resources of the addenda (the maps' module).
enum RecursoAdendo : qint16 {
    recDocPPRA = 3,
    recDocPCMSO = 9,
    recElabPPRA = 10,
    recFinPPRA = 11,
    recElabPCMSO = 12,
    recVigPCMSO = 13,
};

void exige(qint16 recurso)
{
    fPermissao(2, 301, recurso, nivRecurso, opAcesso, true, true);
}

QVariant valorAdendo(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->Value() : QVariant();
}

int inteiroAdendo(const ClientDataSet* ds, const char* campo, int padrao = 0)
{
    const QVariant v = valorAdendo(ds, campo);
    return v.isValid() ? v.toInt() : padrao;
}

const QString kSqlPessoa = QStringLiteral("SELECT P.ID_Pessoa AS %1, P.Nome FROM Pessoas AS P WHERE P.ID_Pessoa = ");

} // namespace

TFrmCadCli_MRAdendos::TFrmCadCli_MRAdendos(TFrmCadCli_MapRiscos* Mapa, QWidget* parent)
    : FormBase(parent), m_mapa(Mapa)
{
    setObjectName(QStringLiteral("FrmCadCli_MRAdendos"));
    SetCaption(QStringLiteral("Vemo® q5 - Mapeamento de Riscos - Adendos (Revisões)"));
    CdsCli_MRAdendos = Mapa->CdsCli_MRAdendos;
    CdsCli_MRAdendosAd = new ClientDataSet(this);
    CdsCli_MRAdendosAd->setObjectName(QStringLiteral("CdsCli_MRAdendosAd"));
    CdsCli_MRAdendosAd->SetProviderName(QStringLiteral("DspCli_MRAdendosAd"));
    CdsCli_MRAdendosAd->SetRemoteServer(DM1->DMClientes);
    DsCli_MRAdendosAd = new DataSource(this);
    DsCli_MRAdendosAd->SetDataSet(CdsCli_MRAdendosAd);
    // A new additional row takes the addendum's keys; a change needs the
    // right of the page it is made on.
    CdsCli_MRAdendosAd->OnNewRecord = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("ID_MapRisco"))->SetAsInteger(fMapa());
        ds.FieldByName(QStringLiteral("ID_Adendo"))->SetAsInteger(fAdendo());
    };
    const auto direito = [this](ClientDataSet&) {
        exige(PgcAdendos->currentWidget() == TbsPCMSO ? recElabPCMSO : recElabPPRA);
    };
    CdsCli_MRAdendosAd->BeforeEdit = direito;
    CdsCli_MRAdendosAd->BeforeInsert = direito;

    auto* cabecalho = new QHBoxLayout;
    const auto somenteLeitura = [&](const char* nome, int largura) {
        auto* e = MakeNamed<QLineEdit>(this, nome);
        e->setReadOnly(true);
        if (largura > 0)
            e->setFixedWidth(largura);
        cabecalho->addWidget(e, largura > 0 ? 0 : 1);
        return e;
    };
    EdLocal = somenteLeitura("EdLocal", 0);
    EdNro_Docto = somenteLeitura("EdNro_Docto", 160);
    EdAdendo = somenteLeitura("EdAdendo", 100);

    PgcAdendos = MakeNamed<QTabWidget>(this, "PgcAdendos");
    PgcAdendos->addTab(fPaginaPPRA(), QStringLiteral("Adendo PPRA"));
    PgcAdendos->addTab(fPaginaPCMSO(), QStringLiteral("Adendo PCMSO"));
    PgcAdendos->addTab(fPaginaComplementos(), QStringLiteral("Complementos"));
    TbseSocial = MakeNamed<QWidget>(this, "TbseSocial");
    PgcAdendos->addTab(TbseSocial, QStringLiteral("eSocial S-1060"));

    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    auto* rodape = new QHBoxLayout;
    rodape->addStretch(1);
    rodape->addWidget(BtnOk);
    rodape->addWidget(BtnCancelar);
    auto* raiz = new QVBoxLayout(this);
    raiz->addLayout(cabecalho);
    raiz->addWidget(PgcAdendos, 1);
    raiz->addLayout(rodape);
    resize(1000, 660);

    // The total of the employees found follows its three counts (the
    // server names the columns in its own case).
    connect(CdsCli_MRAdendos, &ClientDataSet::fieldChanged, this, [this](Field* f) {
        static const QStringList contagens{QStringLiteral("Qtde_FuncLevM"), QStringLiteral("Qtde_FuncLevF"),
                                           QStringLiteral("Qtde_FuncLevT")};
        if (!contagens.contains(f->FieldName(), Qt::CaseInsensitive))
            return;
        int total = 0;
        for (const QString& c : contagens)
            total += inteiroAdendo(CdsCli_MRAdendos, c.toLatin1().constData());
        if (Field* t = CdsCli_MRAdendos->FindField(QStringLiteral("Qtde_FuncLev")); t && t->AsInteger() != total)
            t->SetAsInteger(total);
    });
    ConnectGuarded(BtnElaborarPPRA, &QPushButton::clicked, this, [this] { BtnElaborarPPRAClick(); });
    ConnectGuarded(BtnFinalizarPPRA, &QPushButton::clicked, this, [this] { BtnFinalizarPPRAClick(); });
    ConnectGuarded(BtnElaborarPCMSO, &QPushButton::clicked, this, [this] { BtnElaborarPCMSOClick(); });
    ConnectGuarded(BtnVigenciaPCMSO, &QPushButton::clicked, this, [this] { BtnVigenciaPCMSOClick(); });
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] {
        pRevisaoObrigatoria();
        done(mrCancel);
    });
    ConnectGuarded(PgcAdendos, &QTabWidget::currentChanged, this, [this] {
        if (PgcAdendos->currentWidget() == TbsPCMSO && !m_pcmsoVisitada) {
            m_pcmsoVisitada = true;
            pCarregaPessoa(DBLkpCmbProfPCMSO);
        }
        if (PgcAdendos->currentWidget() == TbsComplementos && EdUsu_Cad->text().isEmpty()) {
            const QString usuario = fRetornaCampo(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = %1")
                                                      .arg(inteiroAdendo(CdsCli_MRAdendos, "ID_Usu_Cad", -1)),
                                                  QStringLiteral("Usuario"));
            const QDate data = valorAdendo(CdsCli_MRAdendos, "Dta_Cad").toDate();
            EdUsu_Cad->setText(usuario + u' ' + data.toString(QStringLiteral("dd/MM/yyyy")) + u' '
                               + valorAdendo(CdsCli_MRAdendos, "Hora_Cad").toTime().toString(QStringLiteral("HH:mm:ss")));
        }
        pMostraEstado();
    });
}

TFrmCadCli_MRAdendos::~TFrmCadCli_MRAdendos() = default;

int TFrmCadCli_MRAdendos::fEstado(const char* sCampo) const
{
    return inteiroAdendo(CdsCli_MRAdendos, sCampo);
}

int TFrmCadCli_MRAdendos::fAdendo() const
{
    return inteiroAdendo(CdsCli_MRAdendos, "ID_Adendo");
}

int TFrmCadCli_MRAdendos::fMapa() const
{
    return inteiroAdendo(CdsCli_MRAdendos, "ID_MapRisco");
}

QWidget* TFrmCadCli_MRAdendos::fPaginaPPRA()
{
    TbsPPRA = MakeNamed<QWidget>(this, "TbsPPRA");
    auto* g = new QGridLayout(TbsPPRA);
    DataSource* ds = m_mapa->DsCli_MRAdendos;
    g->addWidget(MakeLabel(TbsPPRA, "LbDescricao", QStringLiteral("Revisão")), 0, 0, 1, 2);
    DBEdDescricao = MakeNamed<DBEdit>(TbsPPRA, "DBEdDescricao");
    DBEdDescricao->setDataSource(ds);
    DBEdDescricao->setDataField(QStringLiteral("Descricao"));
    // The column holds 50 characters: the field says so before they run out.
    DBEdDescricao->setMaxLength(50);
    DBEdDescricao->setPlaceholderText(QStringLiteral("Até 50 caracteres"));
    DBEdDescricao->setToolTip(QStringLiteral("A revisão tem no máximo 50 caracteres."));
    g->addWidget(DBEdDescricao, 1, 0, 1, 2);
    const auto data = [&](const char* rotulo, const char* nome, const QString& texto, const char* campo, int col) {
        g->addWidget(MakeLabel(TbsPPRA, rotulo, texto), 0, col);
        auto* d = MakeNamed<DBDataPicker>(TbsPPRA, nome);
        d->setDataSource(ds);
        d->setDataField(QString::fromLatin1(campo));
        g->addWidget(d, 1, col);
        return d;
    };
    DtpDta_LevPPRA = data("LbDta_LevPPRA", "DtpDta_LevPPRA", QStringLiteral("Data Levantamento"), "Dta_LevPPRA", 2);
    DtpDta_ElabPPRA = data("LbDta_ElabPPRA", "DtpDta_ElabPPRA", QStringLiteral("Data Elaboração"), "Dta_ElabPPRA", 3);
    const auto qtde = [&](const char* nome, const char* campo, const QString& texto, int col) {
        g->addWidget(MakeLabel(TbsPPRA, (QByteArray("Lb") + campo).constData(), texto), 2, col);
        auto* e = MakeNamed<DBEdit>(TbsPPRA, nome);
        e->setDataSource(ds);
        e->setDataField(QString::fromLatin1(campo));
        g->addWidget(e, 3, col);
        return e;
    };
    DBEdQtde_FuncLevM = qtde("DBEdQtde_FuncLevM", "Qtde_FuncLevM", QStringLiteral("Masculino"), 0);
    DBEdQtde_FuncLevF = qtde("DBEdQtde_FuncLevF", "Qtde_FuncLevF", QStringLiteral("Feminino"), 1);
    DBEdQtde_FuncLevT = qtde("DBEdQtde_FuncLevT", "Qtde_FuncLevT", QStringLiteral("Terceirizados"), 2);
    DBEdQtde_FuncLev = qtde("DBEdQtde_FuncLev", "Qtde_FuncLev", QStringLiteral("Total"), 3);
    DBEdQtde_FuncLev->setReadOnly(true);
    g->addWidget(MakeLabel(TbsPPRA, "LbAcompPPRA", QStringLiteral("Representante Designado(a) pelo Empregador")), 4, 0,
                 1, 2);
    DBLkpCmbAcompPPRA = m_mapa->fLookup(TbsPPRA, "DBLkpCmbAcompPPRA", "ID_AcompPPRA", "ID_Contato", [this] {
        return QStringLiteral("SELECT C.ID_Contato, P.Nome FROM Pess_Contatos AS C INNER JOIN Pessoas AS P"
                              " ON C.ID_Contato = P.ID_Pessoa WHERE C.ID_Pessoa = %1 ORDER BY NOME")
            .arg(inteiroAdendo(m_mapa->Cabecalho(), "ID_Cliente"));
    }, kSqlPessoa.arg(QStringLiteral("ID_Contato")), true, ds);
    g->addWidget(DBLkpCmbAcompPPRA, 5, 0, 1, 2);
    g->addWidget(MakeLabel(TbsPPRA, "LbProfPPRA", QStringLiteral("Responsável pela Elaboração e Implantação")), 4, 2, 1,
                 2);
    DBLkpCmbProfPPRA = m_mapa->fLookup(TbsPPRA, "DBLkpCmbProfPPRA", "ID_ProfPPRA", "ID_Profissional", [this] {
        const QString areas = QStringLiteral("(Cfg.Eng_Seguranca = 0 OR Cfg.Eng_Ambiental = 0 OR Cfg.Tec_Seguranca = 0"
                                             " OR Cfg.Tecnologo_Seg = 0 OR Cfg.Medico = 0)");
        return inteiroAdendo(m_mapa->Cabecalho(), "PPRA_Terceirizado") == 1
            ? QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas P INNER JOIN Prof_Cfg Cfg"
                             " ON P.ID_Pessoa = Cfg.ID_Profissional WHERE P.Usuario IN (1, 2) AND P.Profissional = 1"
                             " AND %1 ORDER BY P.Nome")
                  .arg(areas)
            : QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas P INNER JOIN Prof_Cfg Cfg"
                             " ON P.ID_Pessoa = Cfg.ID_Profissional WHERE P.Profissional = 1 AND %1 ORDER BY P.Nome")
                  .arg(areas);
    }, kSqlPessoa.arg(QStringLiteral("ID_Profissional")), true, ds);
    g->addWidget(DBLkpCmbProfPPRA, 5, 2, 1, 2);
    g->addWidget(MakeLabel(TbsPPRA, "LbObs_PPRA", QStringLiteral("Detalhamento")), 6, 0, 1, 4);
    DBMemoObs_PPRA = MakeNamed<DBMemo>(TbsPPRA, "DBMemoObs_PPRA");
    DBMemoObs_PPRA->setDataSource(DsCli_MRAdendosAd);
    DBMemoObs_PPRA->setDataField(QStringLiteral("Obs_PPRA"));
    g->addWidget(DBMemoObs_PPRA, 7, 0, 1, 4);
    g->setRowStretch(7, 1);
    auto* botoes = new QHBoxLayout;
    BtnElaborarPPRA = MakeButton(TbsPPRA, "BtnElaborarPPRA", QStringLiteral("Elaborar Adendo"));
    BtnFinalizarPPRA = MakeButton(TbsPPRA, "BtnFinalizarPPRA", QStringLiteral("Finalizar Adendo"));
    botoes->addWidget(BtnElaborarPPRA);
    botoes->addWidget(BtnFinalizarPPRA);
    botoes->addStretch(1);
    g->addLayout(botoes, 8, 0, 1, 4);
    g->addWidget(fGrupoDocumentos(TbsPPRA, 0), 9, 0, 1, 4);
    return TbsPPRA;
}

QWidget* TFrmCadCli_MRAdendos::fPaginaPCMSO()
{
    TbsPCMSO = MakeNamed<QWidget>(this, "TbsPCMSO");
    auto* g = new QGridLayout(TbsPCMSO);
    DataSource* ds = m_mapa->DsCli_MRAdendos;
    g->addWidget(MakeLabel(TbsPCMSO, "LbDta_ElabPCMSO", QStringLiteral("Data Elaboração")), 0, 0);
    DtpDta_ElabPCMSO = MakeNamed<DBDataPicker>(TbsPCMSO, "DtpDta_ElabPCMSO");
    DtpDta_ElabPCMSO->setDataSource(ds);
    DtpDta_ElabPCMSO->setDataField(QStringLiteral("Dta_ElabPCMSO"));
    g->addWidget(DtpDta_ElabPCMSO, 1, 0);
    g->addWidget(MakeLabel(TbsPCMSO, "LbProfPCMSO", QStringLiteral("Responsável pela Elaboração e Implantação")), 0, 1);
    DBLkpCmbProfPCMSO = m_mapa->fLookup(TbsPCMSO, "DBLkpCmbProfPCMSO", "ID_ProfPCMSO", "ID_Profissional", [] {
        return QStringLiteral("SELECT P.ID_Pessoa AS ID_Profissional, P.Nome FROM Pessoas P INNER JOIN Prof_Cfg Cfg"
                              " ON P.ID_Pessoa = Cfg.ID_Profissional WHERE P.Usuario IN (1, 2) AND P.Profissional = 1"
                              " AND Cfg.Medico = 0 ORDER BY P.Nome");
    }, kSqlPessoa.arg(QStringLiteral("ID_Profissional")), true, ds);
    g->addWidget(DBLkpCmbProfPCMSO, 1, 1);
    g->addWidget(MakeLabel(TbsPCMSO, "LbObs_PCMSO", QStringLiteral("Detalhamento")), 2, 0, 1, 2);
    DBMemoObs_PCMSO = MakeNamed<DBMemo>(TbsPCMSO, "DBMemoObs_PCMSO");
    DBMemoObs_PCMSO->setDataSource(DsCli_MRAdendosAd);
    DBMemoObs_PCMSO->setDataField(QStringLiteral("Obs_PCMSO"));
    g->addWidget(DBMemoObs_PCMSO, 3, 0, 1, 2);
    g->setRowStretch(3, 1);
    g->setColumnStretch(1, 1);
    auto* botoes = new QHBoxLayout;
    BtnElaborarPCMSO = MakeButton(TbsPCMSO, "BtnElaborarPCMSO", QStringLiteral("Elaborar Adendo"));
    BtnVigenciaPCMSO = MakeButton(TbsPCMSO, "BtnVigenciaPCMSO", QStringLiteral("Colocar Adendo em Vigência"));
    botoes->addWidget(BtnElaborarPCMSO);
    botoes->addWidget(BtnVigenciaPCMSO);
    botoes->addStretch(1);
    g->addLayout(botoes, 4, 0, 1, 2);
    g->addWidget(fGrupoDocumentos(TbsPCMSO, 1), 5, 0, 1, 2);
    return TbsPCMSO;
}

QWidget* TFrmCadCli_MRAdendos::fPaginaComplementos()
{
    TbsComplementos = MakeNamed<QWidget>(this, "TbsComplementos");
    auto* g = new QGridLayout(TbsComplementos);
    g->addWidget(MakeLabel(TbsComplementos, "LbStatus", QStringLiteral("Situação")), 0, 0);
    EdStatus = MakeNamed<QLineEdit>(TbsComplementos, "EdStatus");
    EdStatus->setReadOnly(true);
    g->addWidget(EdStatus, 1, 0);
    g->addWidget(MakeLabel(TbsComplementos, "LbUsu_Cad", QStringLiteral("Cadastrado por")), 0, 1);
    EdUsu_Cad = MakeNamed<QLineEdit>(TbsComplementos, "EdUsu_Cad");
    EdUsu_Cad->setReadOnly(true);
    g->addWidget(EdUsu_Cad, 1, 1);
    g->setRowStretch(2, 1);
    g->setColumnStretch(1, 1);
    return TbsComplementos;
}

QGroupBox* TFrmCadCli_MRAdendos::fGrupoDocumentos(QWidget* Pai, int iParte)
{
    auto* grupo = MakeNamed<QGroupBox>(Pai, iParte == 0 ? "GpbDocumentosPPRA" : "GpbDocumentosPCMSO");
    GpbDocumentos[iParte] = grupo;
    auto* h = new QHBoxLayout(grupo);
    for (const DocumentoAdendo& d : fDocumentosAdendo()) {
        if (d.iParte != iParte)
            continue;
        ControlesDocAdendo c;
        c.Doc = d;
        auto* coluna = new QWidget(grupo);
        coluna->setObjectName(QStringLiteral("Pnl") + QString::fromLatin1(d.sSlot));
        auto* v = new QVBoxLayout(coluna);
        v->setContentsMargins(0, 0, 0, 0);
        c.Botao = MakeButton(coluna, (QByteArray("Btn") + d.sSlot).constData(), QString::fromUtf8(d.sBotao));
        auto* linha = new QHBoxLayout;
        c.NaoGerar = MakeNamed<QCheckBox>(coluna, (QByteArray("CkbUpLoad_") + d.sSlot).constData());
        c.NaoGerar->setText(QStringLiteral("Não Gerar"));
        c.UpLoad = MakeButton(coluna, (QByteArray("BtnUpLoad") + d.sSlot).constData(), QString());
        c.UpLoad->setIcon(c.UpLoad->style()->standardIcon(QStyle::SP_ArrowUp));
        c.UpLoad->setToolTip(QStringLiteral("Upload do Documento"));
        c.UpLoad->setFixedWidth(32);
        linha->addWidget(c.NaoGerar);
        linha->addWidget(c.UpLoad);
        v->addWidget(c.Botao);
        v->addLayout(linha);
        coluna->setVisible(d.bVisivel);
        h->addWidget(coluna);
        const int i = int(Documentos.size());
        Documentos << c;
        ConnectGuarded(c.Botao, &QPushButton::clicked, this, [this, i] { BtnDocumentoClick(Documentos[i]); });
        ConnectGuarded(c.UpLoad, &QPushButton::clicked, this, [this, i] { BtnUpLoadClick(Documentos[i]); });
        ConnectGuarded(c.NaoGerar, &QCheckBox::clicked, this, [this, i] { CkbNaoGerarClick(Documentos[i]); });
    }
    h->addStretch(1);
    return grupo;
}

void TFrmCadCli_MRAdendos::pAbreAdicional()
{
    ClientDataSet* ad = CdsCli_MRAdendosAd;
    ad->Close();
    if (ad->params().isEmpty())
        ad->FetchParams();
    const QVariant valores[] = {fMapa(), fAdendo()};
    for (int i = 0; i < 2 && i < ad->params().count(); ++i)
        ad->params()[i].value = valores[i];
    ad->Open();
}

void TFrmCadCli_MRAdendos::pCarregaPessoa(DBLookupComboBox* Lista)
{
    const int id = inteiroAdendo(CdsCli_MRAdendos, Lista->dataField().toLatin1().constData(), -1);
    pRetornaDataSetServer(Lista->ListDataSet(), Hint(Lista) + QString::number(id > 0 ? id : -1));
}

void TFrmCadCli_MRAdendos::FormShow()
{
    CursorEspera espera;
    m_hoje = fDtaDBServer().date();
    EdLocal->setText(m_mapa->EdLocalLevantamento->text());
    EdNro_Docto->setText(m_mapa->fContextoRealocacao(ModoRealocacao::Adendo).sCNPJ_Local);
    EdAdendo->setText(fTextoAdendo(fAdendo()));
    if (CdsCli_MRAdendos->IsEditing() && CdsCli_MRAdendos->State() == DataSetState::Insert)
        SetCaption(windowTitle() + QStringLiteral(" - Incluindo novo registro"));
    pAbreAdicional();
    pCarregaPessoa(DBLkpCmbAcompPPRA);
    pCarregaPessoa(DBLkpCmbProfPPRA);
    m_flag[0] = fEstado("Status_PPRA") > 0;
    m_flag[1] = fEstado("Status_PCMSO") > 0;
    DM1->CdseSocial_Eventos->Close();
    PgcAdendos->setTabVisible(PgcAdendos->indexOf(TbseSocial), false);
    PgcAdendos->setCurrentWidget(TbsPPRA);
    pMostraEstado();
}

void TFrmCadCli_MRAdendos::pMostraEstado()
{
    const int ppra = fEstado("Status_PPRA");
    const int pcmso = fEstado("Status_PCMSO");
    const BotoesAdendo b = fBotoesAdendo(ppra, pcmso, m_mapa->MapaVigente() == fMapa());
    BtnElaborarPPRA->setText(b.sElaborarPPRA);
    BtnElaborarPCMSO->setText(b.sElaborarPCMSO);
    for (QWidget* w : std::initializer_list<QWidget*>{DBEdDescricao, DtpDta_LevPPRA, DtpDta_ElabPPRA, DBLkpCmbAcompPPRA,
                                                      DBLkpCmbProfPPRA, DBEdQtde_FuncLevM, DBEdQtde_FuncLevF,
                                                      DBEdQtde_FuncLevT})
        w->setEnabled(b.bEntradasPPRA);
    DtpDta_ElabPCMSO->setEnabled(b.bEntradasPCMSO);
    DBLkpCmbProfPCMSO->setEnabled(b.bEntradasPCMSO);
    const auto memo = [](DBMemo* m, bool habilitado) {
        m->setReadOnly(!habilitado);
        m->setFocusPolicy(habilitado ? Qt::StrongFocus : Qt::NoFocus);
        m->setStyleSheet(habilitado ? QString() : QStringLiteral("background-color: #EBEBEB;"));
    };
    memo(DBMemoObs_PPRA, b.bEntradasPPRA);
    memo(DBMemoObs_PCMSO, b.bEntradasPCMSO);
    BtnFinalizarPPRA->setEnabled(b.bFinalizarPPRA);
    BtnElaborarPCMSO->setEnabled(b.bElaborarPCMSO);
    BtnVigenciaPCMSO->setEnabled(b.bVigenciaPCMSO);
    const int status = fEstado("Status");
    EdStatus->setText(status == 0   ? QStringLiteral("Em Aberto")
                      : status == 1 ? QStringLiteral("Concluído")
                                    : QStringLiteral("Somente Consulta"));
    pHabDocumentos(0, m_flag[0]);
    pHabDocumentos(1, m_flag[1]);
}

void TFrmCadCli_MRAdendos::pHabDocumentos(int iParte, bool bFlag)
{
    m_flag[iParte] = bFlag;
    const int estado = fEstado(iParte == 0 ? "Status_PPRA" : "Status_PCMSO");
    const GrupoDocumentosAdendo g = fGrupoDocumentosAdendo(estado, bFlag);
    GpbDocumentos[iParte]->setTitle(g.sTitulo);
    for (ControlesDocAdendo& c : Documentos) {
        if (c.Doc.iParte != iParte)
            continue;
        const QString slot = QString::fromLatin1(c.Doc.sSlot);
        const int upload = CdsCli_MRAdendosAd->Active()
            ? inteiroAdendo(CdsCli_MRAdendosAd, ("UpLoad_" + slot).toLatin1().constData(),
                            slot == QStringLiteral("PCMSOAnexoII") ? 1 : 0)
            : 0;
        c.NaoGerar->setChecked(upload == 1);
        c.NaoGerar->setEnabled(g.bCaixas);
        c.UpLoad->setEnabled(fUploadHabilitado(g, upload));
        c.Botao->setEnabled(fBotaoDocumentoHabilitado(bFlag, upload));
    }
}

void TFrmCadCli_MRAdendos::CkbNaoGerarClick(const ControlesDocAdendo& c)
{
    ClientDataSet* ad = CdsCli_MRAdendosAd;
    if (ad->IsEditing())
        ;
    else if (ad->IsEmpty())
        ad->Append();
    else
        ad->Edit();
    ad->FieldByName(QStringLiteral("UpLoad_") + QString::fromLatin1(c.Doc.sSlot))
        ->SetAsString(c.NaoGerar->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    const int estado = fEstado(c.Doc.iParte == 0 ? "Status_PPRA" : "Status_PCMSO");
    const int upload = c.NaoGerar->isChecked() ? 1 : 0;
    c.UpLoad->setEnabled(fUploadHabilitado(fGrupoDocumentosAdendo(estado, m_flag[c.Doc.iParte]), upload));
    c.Botao->setEnabled(fBotaoDocumentoHabilitado(estado >= 1, upload));
}

void TFrmCadCli_MRAdendos::pGrava()
{
    ClientDataSet* ds = CdsCli_MRAdendos;
    if (ds->IsEditing())
        ds->Post();
    if (ds->ChangeCount() > 0)
        pAplicaJuntos({ds});
    ClientDataSet* ad = CdsCli_MRAdendosAd;
    if (ad->Active()) {
        if (ad->IsEditing())
            ad->Post();
        if (ad->ChangeCount() > 0)
            pAplicaJuntos({ad});
    }
}

void TFrmCadCli_MRAdendos::pAplicaEstado(const QList<QPair<QString, QVariant>>& Campos)
{
    ClientDataSet* ds = CdsCli_MRAdendos;
    auto falha = qScopeGuard([ds] {
        if (ds->IsEditing())
            ds->Cancel();
        if (ds->ChangeCount() > 0)
            ds->CancelUpdates();
    });
    if (!ds->IsEditing())
        ds->Edit();
    for (const auto& [campo, v] : Campos)
        ds->FieldByName(campo)->SetValue(v);
    pGrava();
    falha.dismiss();
}

QList<SlotDocumento> TFrmCadCli_MRAdendos::fSlots(int iParte)
{
    m_mapa->pAbriTab_DoctoAnexo(2);
    pReabreDataSet(m_mapa->CdsDoctos_Anexo);
    QList<SlotDocumento> lista;
    for (const DocumentoAdendo& d : fDocumentosAdendo()) {
        if (d.iParte != iParte)
            continue;
        const QString slot = QString::fromLatin1(d.sSlot);
        SlotDocumento s;
        s.iUpLoad = inteiroAdendo(CdsCli_MRAdendosAd, ("UpLoad_" + slot).toLatin1().constData(),
                                  slot == QStringLiteral("PCMSOAnexoII") ? 1 : 0);
        const int copia = inteiroAdendo(CdsCli_MRAdendosAd, ("ID_Dig" + slot).toLatin1().constData());
        s.bCopia = copia > 0 && m_mapa->CdsDoctos_Anexo->Locate(QStringLiteral("ID_DoctoAnexo"), copia);
        lista << s;
    }
    return lista;
}

void TFrmCadCli_MRAdendos::BtnElaborarPPRAClick()
{
    exige(recElabPPRA);
    if (fEstado("Status_PPRA") == 0) {
        if (!Confirma(QStringLiteral("Deseja realmente iniciar o processo de elaboração do Adendo - Programa de "
                                     "Prevenção de Riscos Ambientais (PPRA)?")))
            Abort();
        pAplicaEstado({{QStringLiteral("Status_PPRA"), 1}, {QStringLiteral("ID_Usu_FinPPRA"), fIDUsuarioLogado()}});
        m_flag[0] = true;
        pMostraEstado();
    }
    m_mapa->pAbreEditor(4);
}

void TFrmCadCli_MRAdendos::BtnElaborarPCMSOClick()
{
    exige(recElabPCMSO);
    if (fEstado("Status_PCMSO") == 0) {
        if (!Confirma(QStringLiteral("Deseja realmente iniciar o processo de elaboração do Adendo - Programa de "
                                     "Controle Médico de Saúde Ocupacional (PCMSO)?")))
            Abort();
        pAplicaEstado({{QStringLiteral("Status_PCMSO"), 1}});
        m_flag[1] = true;
        pMostraEstado();
    }
    m_mapa->pAbreEditor(5);
}

void TFrmCadCli_MRAdendos::BtnFinalizarPPRAClick()
{
    exige(recFinPPRA);
    const ClientDataSet* h = m_mapa->Cabecalho();
    DadosFinalizarAdendo d;
    d.sDescricao = valorAdendo(CdsCli_MRAdendos, "Descricao").toString();
    d.dLevPPRA = valorAdendo(CdsCli_MRAdendos, "Dta_LevPPRA").toDate();
    d.dElabPPRA = valorAdendo(CdsCli_MRAdendos, "Dta_ElabPPRA").toDate();
    d.dHoje = m_hoje;
    d.dIniPPRA = valorAdendo(h, "Dta_IniPPRA").toDate();
    d.dFinPPRA = valorAdendo(h, "Dta_FinPPRA").toDate();
    d.bQtdeM = valorAdendo(CdsCli_MRAdendos, "Qtde_FuncLevM").isValid();
    d.bQtdeF = valorAdendo(CdsCli_MRAdendos, "Qtde_FuncLevF").isValid();
    d.iAcompanhante = inteiroAdendo(CdsCli_MRAdendos, "ID_AcompPPRA");
    d.iProfissional = inteiroAdendo(CdsCli_MRAdendos, "ID_ProfPPRA");
    const QHash<QString, QWidget*> controles = {{QStringLiteral("Descricao"), DBEdDescricao},
                                                {QStringLiteral("Dta_LevPPRA"), DtpDta_LevPPRA},
                                                {QStringLiteral("Dta_ElabPPRA"), DtpDta_ElabPPRA},
                                                {QStringLiteral("ID_AcompPPRA"), DBLkpCmbAcompPPRA},
                                                {QStringLiteral("ID_ProfPPRA"), DBLkpCmbProfPPRA}};
    const auto recusa = [&](const RecusaAdendo& r) {
        if (!r.Recusado())
            return;
        if (QWidget* w = controles.value(r.sCampo)) {
            PgcAdendos->setCurrentWidget(TbsPPRA);
            w->setFocus();
        }
        MsgBoxAbort(r.sMsg);
    };
    recusa(fRecusaFinalizarAdendoAntes(d));
    if (fPerguntaQuadroAdendo(d)) {
        if (!Confirma(QStringLiteral("Ainda não foi preenchido o quadro total de funcionários da empresa. Deseja "
                                     "realmente prosseguir sem essas informações?")))
            Abort();
        DBEdQtde_FuncLevM->setFocus();
    }
    recusa(fRecusaFinalizarAdendoDepois(d));
    d.Slots = fSlots(0);
    recusa(fRecusaFinalizarAdendoDepois(d));
    if (!Confirma(QStringLiteral("Informamos que essa operação irá finalizar a elaboração do Adendo PPRA. Após essa "
                                 "operação, não será possível realizar mais nenhuma alteração. Deseja realmente "
                                 "finalizar?")))
        Abort();
    pAplicaEstado({{QStringLiteral("Status_PPRA"), 2}, {QStringLiteral("ID_Usu_FinPPRA"), fIDUsuarioLogado()}});
    m_flag[0] = true;
    pMostraEstado();
}

void TFrmCadCli_MRAdendos::BtnVigenciaPCMSOClick()
{
    exige(recVigPCMSO);
    const ClientDataSet* h = m_mapa->Cabecalho();
    DadosVigenciaAdendo d;
    d.dElabPCMSO = valorAdendo(CdsCli_MRAdendos, "Dta_ElabPCMSO").toDate();
    d.dHoje = m_hoje;
    d.dIniPCMSO = valorAdendo(h, "Dta_IniPCMSO").toDate();
    d.dFinPCMSO = valorAdendo(h, "Dta_FinPCMSO").toDate();
    d.iProfissional = inteiroAdendo(CdsCli_MRAdendos, "ID_ProfPCMSO");
    const auto recusa = [&](const RecusaAdendo& r) {
        if (!r.Recusado())
            return;
        if (r.sCampo == QStringLiteral("Dta_ElabPCMSO"))
            DtpDta_ElabPCMSO->setFocus();
        else if (r.sCampo == QStringLiteral("ID_ProfPCMSO"))
            DBLkpCmbProfPCMSO->setFocus();
        MsgBoxAbort(r.sMsg);
    };
    recusa(fRecusaVigenciaAdendoPCMSO(d));
    d.Slots = fSlots(1);
    recusa(fRecusaVigenciaAdendoPCMSO(d));
    if (!Confirma(QStringLiteral("Essa operação colocará o PCMSO em vigência, liberando o quadro de exames para "
                                 "atendimento.  Também irá atualizar as informações dos ambientes de trabalho e dos "
                                 "funcionários realocados para transmissão ao eSocial.  Deseja realmente prosseguir?")))
        Abort();
    pGrava();
    DM1->CdseSocial_Eventos->Close();
    const int adendo = fAdendo();
    const auto depois = qScopeGuard([this] { Guard([this] { pHabDocumentos(1, false); }); });
    ContextoRealocacao c = m_mapa->fContextoRealocacao(ModoRealocacao::Adendo);
    c.iID_Adendo = adendo;
    c.dInicio = valorAdendo(CdsCli_MRAdendos, "Dta_ElabPPRA").toDate();
    c.dFinal = valorAdendo(h, "Dta_FinPPRA").toDate();
    if (fExecFunc_LotaDivergente(c.iID_Cliente, c.iID_MapRisco, c.iID_MapRisco, 1)) {
        MsgBox(QStringLiteral("Existem funcionários com lotação divergente. Nesse caso, é obrigatório a realocação dos "
                              "mesmos."));
        TFrmCadCli_MRRealocaFunc realocacao(c, this);
        if (ShowModal(&realocacao) != mrOk)
            return;
    } else if (!fExecVigenciaPCMSOAdendo(c.iID_Empresa, c.iID_Cliente, c.iID_MapRisco, c.iID_Local, adendo,
                                         c.iID_RespAmbPPP, c.iID_MedCoord, c.ieSocial, c.itpLevFatRiscos,
                                         fIDUsuarioLogado(), c.dInicio.startOfDay(), c.dFinal.startOfDay(),
                                         remote::WirePacket{})) {
        MsgBoxAbort(QStringLiteral("O sistema não conseguiu colocar em vigência o adendo. Para mais informação, "
                                   "consulte o Suporte Técnico."));
    }
    // The addendum as the server left it.
    pReabreDataSet(CdsCli_MRAdendos);
    if (!CdsCli_MRAdendos->Locate(QStringLiteral("ID_Adendo"), adendo)) {
        MsgBox(QStringLiteral("Após colocar o adendo do PCMSO em vigência, o sistema não conseguiu encontrá-lo. Para "
                              "mais informação, consulte o Suporte Técnico."));
        done(mrCancel);
        return;
    }
    pMostraEstado();
    pHabDocumentos(1, fEstado("Status_PCMSO") == 2);
    BtnVigenciaPCMSO->setEnabled(false);
}

void TFrmCadCli_MRAdendos::BtnDocumentoClick(const ControlesDocAdendo& c)
{
    exige(c.Doc.iParte == 0 ? recDocPPRA : recDocPCMSO);
    const int copia =
        inteiroAdendo(CdsCli_MRAdendosAd, (QByteArray("ID_Dig") + c.Doc.sSlot).constData());
    if (copia >= 1) {
        m_mapa->pAbreCopia(2, copia);
        return;
    }
    const ClientDataSet* h = m_mapa->Cabecalho();
    pExecutaPacote(QString::fromLatin1(c.Doc.sPacote), QString::fromLatin1(c.Doc.sClasse),
                   QString::fromLatin1(c.Doc.sComponente),
                   fParametrosDocumentoAdendo(c.Doc, inteiroAdendo(h, "ID_Empresa"), inteiroAdendo(h, "ID_Cliente"),
                                              fMapa(), fAdendo()),
                   mpPreparaPreview, 0);
}

void TFrmCadCli_MRAdendos::BtnUpLoadClick(const ControlesDocAdendo& c)
{
    const QDate data = valorAdendo(CdsCli_MRAdendos, c.Doc.iParte == 0 ? "Dta_ElabPPRA" : "Dta_ElabPCMSO").toDate();
    if (!data.isValid())
        MsgBoxAbort(c.Doc.iParte == 0 ? QStringLiteral("É obrigatório o preenchimento da Data Elaboração.")
                                      : QStringLiteral("É obrigatório o preenchimento da elaboração do Adendo PCMSO."));
    if (CdsCli_MRAdendosAd->IsEmpty() && !CdsCli_MRAdendosAd->IsEditing())
        CdsCli_MRAdendosAd->Append();
    if (CdsCli_MRAdendosAd->IsEditing())
        CdsCli_MRAdendosAd->Post();
    if (CdsCli_MRAdendosAd->ChangeCount() > 0)
        pAplicaJuntos({CdsCli_MRAdendosAd});
    TFrmCadCli_MapRiscos::EnvioCopia e;
    e.iPrograma = c.Doc.iParte == 0 ? 0 : 2;
    e.sDescricao = fDescricaoCopiaAdendo(c.Doc, fAdendo());
    e.dDocto = data;
    e.Vinculo = CdsCli_MRAdendosAd;
    e.sColuna = QStringLiteral("ID_Dig") + QString::fromLatin1(c.Doc.sSlot);
    e.iRegFilho = fAdendo();
    e.bExtensaoExata = true;
    m_mapa->pEnviaCopia(e);
}

void TFrmCadCli_MRAdendos::pRevisaoObrigatoria()
{
    if (!valorAdendo(CdsCli_MRAdendos, "Descricao").toString().trimmed().isEmpty())
        return;
    PgcAdendos->setCurrentWidget(TbsPPRA);
    DBEdDescricao->setFocus();
    MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da revisão."));
}

void TFrmCadCli_MRAdendos::BtnOkClick()
{
    pRevisaoObrigatoria();
    pGrava();
    done(mrOk);
}

bool TFrmCadCli_MRAdendos::FormCloseQuery()
{
    bool fechar = true;
    Guard([&] {
        fechar = false;
        if (result() != mrOk)
            pRevisaoObrigatoria();
        const bool pendente = CdsCli_MRAdendos->IsEditing() || CdsCli_MRAdendos->ChangeCount() > 0
            || (CdsCli_MRAdendosAd->Active()
                && (CdsCli_MRAdendosAd->IsEditing() || CdsCli_MRAdendosAd->ChangeCount() > 0));
        if (pendente && result() != mrOk
            && !Confirma(QStringLiteral("Existem alterações que não foram gravadas. Deseja realmente sair?")))
            return;
        fechar = true;
    });
    return fechar;
}

void TFrmCadCli_MRAdendos::FormClose()
{
    for (ClientDataSet* d : {CdsCli_MRAdendos, CdsCli_MRAdendosAd}) {
        if (!d->Active())
            continue;
        if (d->IsEditing())
            d->Cancel();
        if (d->ChangeCount() > 0)
            d->CancelUpdates();
    }
    CdsCli_MRAdendosAd->Close();
    DM1->CdseSocial_Eventos->Close();
}

} // namespace vemo

#include "moc_UCadCli_MRAdendos.cpp"
