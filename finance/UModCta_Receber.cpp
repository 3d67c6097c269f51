#include "UModCta_Receber.h"

#include "UCta_Pagar.h"
#include "UCta_Receber.h"
#include "UCta_ReceberComum.h"
#include "UCta_ReceberParc.h"
#include "UCta_ReceberRegras.h"
#include "UFinanceiroRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

using namespace finance;

namespace {

// The column each tab totals.
const char* campoTotal(int iAba)
{
    return iAba == 0 ? "Vlr_Liquido" : "Vlr_Operacao";
}

} // namespace

TFrmModCta_Receber::TFrmModCta_Receber(QWidget* parent) : TFrmModCta_Receber(parent, false) {}

qint16 TFrmModCta_Receber::Modulo() const
{
    return fModuloTitulos(m_bPagar);
}

TFrmModCta_Receber::TFrmModCta_Receber(QWidget* parent, bool bPagar) : FormBase(parent), m_bPagar(bPagar)
{
    setObjectName(bPagar ? QStringLiteral("FrmModCta_Pagar") : QStringLiteral("FrmModCta_Receber"));
    SetCaption(bPagar ? QStringLiteral("Vemo® q5 - Contas a Pagar") : QStringLiteral("Vemo® q5 - Contas a Receber"));
    CdsTitulos = fConjuntoForm(this, "CdsTitulos");
    CdsTitulos->SetRemoteServer(DM1->DMFinanceiro);
    CdsTitulos->SetProviderName(QStringLiteral("DspTitulos"));
    CdsTitulos->SetTag(Modulo());
    CdsTit_Parcela = fConjuntoForm(this, "CdsTit_Parcela");
    CdsTit_Parcela->SetRemoteServer(DM1->DMFinanceiro);
    CdsTit_Parcela->SetProviderName(QStringLiteral("DspTit_Parcela"));
    CdsTit_Parcela->SetTag(Modulo());

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    LbCta_Receber = fTituloJanela(this, bPagar ? QStringLiteral("Financeiro - Contas a Pagar")
                                               : QStringLiteral("Financeiro - Contas a Receber"));
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    LbCalendario = MakeLabel(this, "LbCalendario", QString());
    topo->addWidget(LbCta_Receber);
    topo->addStretch(1);
    topo->addWidget(LbEmpresa);
    topo->addWidget(LbCalendario);
    raiz->addLayout(topo);

    PgcCta_Receber = MakeNamed<QTabWidget>(this, "PgcCta_Receber");
    raiz->addWidget(PgcCta_Receber, 1);
    BtnInCta_Receber = MakeButton(this, bPagar ? "BtnInCta_Pagar" : "BtnInCta_Receber", QStringLiteral("&Incluir"));
    BtnEdCta_Receber = MakeButton(this, bPagar ? "BtnEdCta_Pagar" : "BtnEdCta_Receber", QStringLiteral("&Editar"));
    BtnExCta_Receber = MakeButton(this, bPagar ? "BtnExCta_Pagar" : "BtnExCta_Receber", QStringLiteral("&Excluir"));
    if (bPagar) {
        PgcCta_Receber->setObjectName(QStringLiteral("PgcCta_Pagar"));
        pCriaAba(0, QStringLiteral("CtaPagar"), QStringLiteral("Contas a Pagar"));
        pCriaAba(1, QStringLiteral("CtaPagas"), QStringLiteral("Contas Pagas"));
        pCriaAba(2, QStringLiteral("Cheques"), QStringLiteral("Cheques Emitidos"));
    } else {
        pCriaAba(0, QStringLiteral("CtaReceber"), QStringLiteral("Contas a Receber"));
        pCriaAba(1, QStringLiteral("CtaRecebidas"), QStringLiteral("Contas Recebidas"));
        pCriaAba(2, QStringLiteral("Cheques"), QStringLiteral("Cheques Recebidos"));
    }

    // Every apply of the record datasets carries the command in the holder.
    for (ClientDataSet* c : {CdsTitulos, CdsTit_Parcela}) {
        c->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
            const QString comando = Hint(BtnInCta_Receber);
            if (!comando.isEmpty())
                ownerData = comando;
        };
    }
    for (QPushButton* b : {BtnInCta_Receber, BtnEdCta_Receber, BtnExCta_Receber})
        connect(b, &QPushButton::clicked, this, [this, b] { Guard([this, b] { BtnCta_ReceberClick(b); }); });
    connect(PgcCta_Receber, &QTabWidget::currentChanged, this, [this](int i) {
        Guard([this, i] {
            if (i < 0 || i > 2 || Abas[i].bPreparada)
                return;
            if (i == 2)
                Abas[i].CmbStatusCheques->setCurrentIndex(0);
            pPreparaAba(i);
        });
    });
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFrmModCta_Receber::pCriaAba(int iAba, const QString& sSufixo, const QString& sTitulo)
{
    DefAbaTitulos d;
    d.iAba = iAba;
    d.bPagar = m_bPagar;
    d.sSufixo = sSufixo;
    d.sTitulo = sTitulo;
    d.sLista = iAba == 2 ? "CdsCheques"
               : m_bPagar ? (iAba == 0 ? "CdsCta_Pagar" : "CdsCta_Pagas")
               : iAba == 0 ? "CdsCta_Receber"
                           : "CdsCta_Recebidas";
    d.sCampoTotal = campoTotal(iAba);
    if (iAba == 0)
        d.Botoes = {BtnInCta_Receber, BtnEdCta_Receber, BtnExCta_Receber};
    Aba& a = Abas[iAba];
    pCriaAbaTitulos(this, PgcCta_Receber, a, d);
    a.Atualizada = [this] { pHabBotoes(); };
    a.Abrir = [this, iAba] {
        if (iAba == 0)
            BtnCta_ReceberClick(BtnEdCta_Receber);
        else if (iAba == 1)
            pAbreTituloRecebido();
        else
            pAbreParcelaCheque();
    };
}

QDate TFrmModCta_Receber::DataTrabalho() const
{
    return QDate::fromString(Hint(LbCalendario), QStringLiteral("dd/MM/yyyy"));
}

int TFrmModCta_Receber::AbaAtual() const
{
    return PgcCta_Receber->currentIndex();
}

void TFrmModCta_Receber::FormShow()
{
    const Field* nome = DM1->CdsEmpConn->FindField(QStringLiteral("Nome"));
    LbEmpresa->setText(nome ? nome->AsString() : QString());
    const QDate hoje = fDtaDBServer().date();
    SetHint(LbCalendario, hoje.toString(QStringLiteral("dd/MM/yyyy")));
    LbCalendario->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
    for (Aba& a : Abas)
        a.Mcalend->setSelectedDate(hoje);
    Abas[0].CmbOrdem->setCurrentIndex(2);
    pPreparaAba(0);
}

void TFrmModCta_Receber::pPreparaAba(int iAba)
{
    pModoAbaTitulos(Abas[iAba]);
}

void TFrmModCta_Receber::pPesquisa(int iAba)
{
    pPesquisaAbaTitulos(Abas[iAba]);
}

void TFrmModCta_Receber::pHabBotoes()
{
    const bool linhas = Abas[0].Lista->Active() && !Abas[0].Lista->IsEmpty();
    BtnEdCta_Receber->setEnabled(linhas);
    BtnExCta_Receber->setEnabled(linhas);
}

void TFrmModCta_Receber::pRemoveTitulo(int iTitulo)
{
    pRemoveLinhasTitulo(Abas[0].Lista, iTitulo);
}

void TFrmModCta_Receber::BtnCta_ReceberClick(QPushButton* Sender)
{
    SetTag(BtnInCta_Receber, 0);
    ClientDataSet* lista = Abas[0].Lista;
    if (Sender == BtnExCta_Receber) {
        SetTag(BtnInCta_Receber, 1);
        QList<int> marcados;
        const int coluna = lista->FieldByName(QStringLiteral("ID_Titulo"))->Index();
        const QList<Bookmark> selecionados = Abas[0].Grid->SelectedBookmarks();
        if (selecionados.size() > 1) {
            const Bookmark atual = lista->GetBookmark();
            for (const Bookmark b : selecionados) {
                lista->GotoBookmark(b);
                marcados << lista->valueAt(lista->RecNo() - 1, coluna).toInt();
            }
            lista->GotoBookmark(atual);
        } else {
            marcados << fInteiroCampo(lista, "ID_Titulo");
        }
        if (!Confirma(fPerguntaExclusao(int(selecionados.size()))))
            Abort();
        fPermissao(kMenuFinanceiro, Modulo(), 0, nivModulo, opExcluir, true, true);
        // One call per title; a refused title stays in the list with its reason.
        QStringList recusas;
        for (const int titulo : fTitulosDistintos(marcados)) {
            try {
                TDMFinanceiroClient(DM1->SQLConn).fExTitulo(fEmpresaLogada(), titulo);
                pRemoveTitulo(titulo);
            } catch (const Exception& e) {
                recusas << e.message();
            }
        }
        Abas[0].Grid->ClearSelection();
        pHabBotoes();
        if (!recusas.isEmpty())
            MsgBox(recusas.join(u'\n'));
        return;
    }
    CdsTitulos->Close();
    if (CdsTitulos->params().count() == 0)
        CdsTitulos->FetchParams();
    const auto fecha = qScopeGuard([this] { CdsTitulos->Close(); });
    if (Sender == BtnInCta_Receber) {
        fPermissao(kMenuFinanceiro, Modulo(), 0, nivModulo, opIncluir, true, true);
        CdsTitulos->params()[0].value = -1;
        CdsTitulos->params()[1].value = -1;
        CdsTitulos->Open();
        CdsTitulos->Append();
    } else {
        CdsTitulos->params()[0].value = fEmpresaLogada();
        CdsTitulos->params()[1].value = fInteiroCampo(lista, "ID_Titulo");
        CdsTitulos->Open();
        if (CdsTitulos->IsEmpty())
            SetTag(BtnInCta_Receber, 1);
    }
    if (Tag(BtnInCta_Receber) != 0)
        return;
    pAbreTitulo(false);
}

void TFrmModCta_Receber::pAbreTitulo(bool bRecebidas)
{
    {
        const std::unique_ptr<TFrmCta_Receber> form(m_bPagar ? new TFrmCta_Pagar(this) : new TFrmCta_Receber(this));
        form->DsCta_Receber->SetDataSet(CdsTitulos);
        SetTag(form->DsCta_Receber, bRecebidas ? 1 : 0);
        ShowModal(form.get());
        // A title left without a settled instalment leaves the received list.
        if (bRecebidas && form->SemParcelasRecebidas())
            pRemoveLinhasTitulo(Abas[1].Lista, fInteiroCampo(CdsTitulos, "ID_Titulo"));
    }
    // A title the server closed leaves the open list.
    if (!bRecebidas && CdsTitulos->Active() && !CdsTitulos->IsEmpty()) {
        pReabreDataSet(CdsTitulos);
        if (fInteiroCampo(CdsTitulos, "Status") == 1)
            pRemoveTitulo(fInteiroCampo(CdsTitulos, "ID_Titulo"));
    }
    pHabBotoes();
}

void TFrmModCta_Receber::pAbreTituloRecebido()
{
    ClientDataSet* lista = Abas[1].Lista;
    CdsTitulos->Close();
    if (CdsTitulos->params().count() == 0)
        CdsTitulos->FetchParams();
    CdsTitulos->params()[0].value = fEmpresaLogada();
    CdsTitulos->params()[1].value = fInteiroCampo(lista, "ID_Titulo");
    CdsTitulos->Open();
    const auto fecha = qScopeGuard([this] { CdsTitulos->Close(); });
    if (!CdsTitulos->IsEmpty())
        pAbreTitulo(true);
}

void TFrmModCta_Receber::pAbreParcelaCheque()
{
    ClientDataSet* lista = Abas[2].Lista;
    CdsTit_Parcela->Close();
    if (CdsTit_Parcela->params().count() == 0)
        CdsTit_Parcela->FetchParams();
    CdsTit_Parcela->params()[0].value = fInteiroCampo(lista, "ID_Titulo");
    CdsTit_Parcela->params()[1].value = fInteiroCampo(lista, "Parcela");
    CdsTit_Parcela->Open();
    const auto fecha = qScopeGuard([this] { CdsTit_Parcela->Close(); });
    if (CdsTit_Parcela->IsEmpty())
        return;
    const std::unique_ptr<TFrmCta_ReceberParc> form(m_bPagar ? new TFrmCta_PagarParc(this) : new TFrmCta_ReceberParc(this));
    form->DsTit_Parcelas->SetDataSet(CdsTit_Parcela);
    SetTag(form->DsTit_Parcelas, 2);
    SetHint(form->LbID, Hint(LbCalendario));
    ShowModal(form.get());
}

void TFrmModCta_Receber::FormClose()
{
    for (ClientDataSet* c : {CdsTitulos, CdsTit_Parcela, Abas[0].Lista, Abas[1].Lista, Abas[2].Lista})
        c->Close();
}

} // namespace vemo

#include "moc_UModCta_Receber.cpp"
