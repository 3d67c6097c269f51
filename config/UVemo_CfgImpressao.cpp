#include "UVemo_CfgImpressao.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/Widgets.h"

#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QFrame>
#include <QGroupBox>
#include <QToolButton>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vemo {

namespace {

struct DefItem {
    const char* provedor;
    const char* coluna; // the layout's column naming the item row
    const char* painel; // the group it sits in
    const char* exibe;  // its show box
    const char* sufixo; // of the font list's column (Dsc_Fonte...)
    bool alinhamento;
    bool posicaoTamanho;
};
const DefItem kItens[TFrmVemo_CfgImpressao::kItens] = {
    {"DspVemo_ForLogo", "ID_ForLogo", "Cabeçalho", "Exibe Logotipo", nullptr, true, true},
    {"DspVemo_ForTitulo", "ID_ForTitulo", "Cabeçalho", "Exibe Título", "Titulo", true, true},
    {"DspVemo_ForEmpresa", "ID_ForEmpresa", "Nome da Empresa", "Exibe Nome da Empresa", "Empresa", true, false},
    {"DspVemo_ForEndereco", "ID_ForEndereco", "Endereço", "Exibe Endereço", "Endereco", true, false},
    {"DspVemo_ForContato", "ID_ForContato", "Contato", "Exibe Contato", "Contato", true, false},
    {"DspVemo_ForData", "ID_ForData", "Data e Hora", "Exibe Data e Hora", nullptr, false, false},
    {"DspVemo_ForNroPag", "ID_ForNroPag", "Número de Páginas", "Exibe Número de Páginas", nullptr, false, false},
};
const char* const kEstilos[3] = {"Fonte_Negrito", "Fonte_Italico", "Fonte_Sublinhado"};
const char* const kLetras[3] = {"B", "I", "U"};
const char* const kDicas[3] = {"Negrito", "Itálico", "Sublinhado"};

QStringList fTamanhosFonte()
{
    QStringList l;
    for (int t : {8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22, 24, 28, 36, 48, 72})
        l << QString::number(t);
    return l;
}

template <class W>
W* ligado(QWidget* pai, const char* nome, DataSource* ds, const char* campo)
{
    W* w = MakeNamed<W>(pai, nome);
    w->setDataSource(ds);
    w->setDataField(QString::fromLatin1(campo));
    return w;
}

void pEdita(ClientDataSet* ds)
{
    if (!ds->IsEditing())
        ds->Edit();
}

} // namespace

TFrmVemo_CfgImpressao::TFrmVemo_CfgImpressao(ClientDataSet* Cds, QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmVemo_CfgImpressao"));
    SetCaption(QStringLiteral("Vemo® q5 - Configurações de Impressão"));
    DsVemo_Impressao = new DataSource(Cds, this);
    DsVemo_Impressao->setObjectName(QStringLiteral("DsVemo_Impressao"));
    LbDsc_Impressao = MakeLabel(this, "LbDsc_Impressao", QString());
    QFont negrito = LbDsc_Impressao->font();
    negrito.setBold(true);
    LbDsc_Impressao->setFont(negrito);

    QHash<QString, QGridLayout*> paineis;
    auto* colunas = new QVBoxLayout;
    auto painel = [&](const char* titulo) {
        const QString t = QString::fromUtf8(titulo);
        if (QGridLayout* g = paineis.value(t))
            return g;
        // A panel opens and closes by its title.
        auto* botao = new QToolButton(this);
        botao->setText(t);
        botao->setCheckable(true);
        botao->setAutoRaise(true);
        botao->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        botao->setArrowType(Qt::RightArrow);
        auto* box = new QFrame(this);
        box->setFrameShape(QFrame::StyledPanel);
        box->hide();
        connect(botao, &QToolButton::toggled, box, [botao, box](bool aberto) {
            box->setVisible(aberto);
            botao->setArrowType(aberto ? Qt::DownArrow : Qt::RightArrow);
        });
        auto* g = new QGridLayout(box);
        g->setVerticalSpacing(2);
        colunas->addWidget(botao);
        colunas->addWidget(box);
        paineis.insert(t, g);
        Paineis.append({botao, box});
        return g;
    };

    // The header band of the layout.
    QGridLayout* cab = painel("Cabeçalho");
    QWidget* pcab = cab->parentWidget();
    DBCkbExibe_Cabecalho = ligado<DBCheckBox>(pcab, "DBCkbExibe_Cabecalho", DsVemo_Impressao, "Exibe_Cabecalho");
    DBCkbExibe_Cabecalho->setText(QStringLiteral("Exibe Cabeçalho"));
    cab->addWidget(DBCkbExibe_Cabecalho, 0, 0);
    int coluna = 1;
    for (auto [campo, texto] : {std::pair{"Largura_Cabecalho", "Largura"}, std::pair{"Altura_Cabecalho", "Altura"}}) {
        cab->addWidget(MakeLabel(pcab, nullptr, QString::fromLatin1(texto)), 0, coluna++);
        auto* e = ligado<DBEdit>(pcab, QByteArray("DBEd").append(campo).constData(), DsVemo_Impressao, campo);
        e->setMaximumWidth(60);
        cab->addWidget(e, 0, coluna++);
        m_dependentesCabecalho << e;
    }
    ConnectGuarded(DBCkbExibe_Cabecalho, &QCheckBox::toggled, this, [this](bool ligado) {
        for (QWidget* w : m_dependentesCabecalho)
            if (auto* e = qobject_cast<DBEdit*>(w))
                pHabDBEdit(e, ligado);
    });

    for (int i = 0; i < kItens; ++i) {
        const DefItem& d = vemo::kItens[i];
        ItemImpressao& it = Itens[i];
        it.Cds = new ClientDataSet(this);
        it.Cds->setObjectName(QStringLiteral("CdsVemo_For%1").arg(QString::fromLatin1(d.provedor + 8)));
        it.Cds->SetProviderName(QString::fromLatin1(d.provedor));
        it.Cds->SetRemoteServer(DM1->DMVemo_CFG);
        it.Ds = new DataSource(it.Cds, this);
        QGridLayout* g = painel(d.painel);
        QWidget* p = g->parentWidget();
        int linha = g->rowCount();
        it.Exibe = ligado<DBCheckBox>(p, QByteArray("DBCkbExibe").append(d.provedor + 8).constData(), it.Ds, "Exibe");
        it.Exibe->setText(QString::fromUtf8(d.exibe));
        g->addWidget(it.Exibe, linha, 0);
        int c = 1;
        auto poe = [&](QWidget* w, const QString& rotulo = {}) {
            if (!rotulo.isEmpty())
                g->addWidget(MakeLabel(p, nullptr, rotulo), linha, c++);
            g->addWidget(w, linha, c++);
            it.Dependentes << w;
        };
        if (d.alinhamento) {
            it.Alinhamento = ligado<DBIndexComboBox>(p, nullptr, it.Ds, "Alinhamento");
            it.Alinhamento->addItems({QStringLiteral("À Esquerda"), QStringLiteral("Centralizado"), QStringLiteral("À Direita")});
            poe(it.Alinhamento, QStringLiteral("Alinhamento"));
        }
        if (d.posicaoTamanho) {
            for (auto [campo, texto] : {std::pair{"Posicao_Vertical", "Vertical"}, std::pair{"Posicao_Horizontal", "Horizontal"},
                                        std::pair{"Largura", "Largura"}, std::pair{"Altura", "Altura"}}) {
                auto* e = ligado<DBEdit>(p, nullptr, it.Ds, campo);
                e->setMaximumWidth(50);
                poe(e, QString::fromLatin1(texto));
            }
        }
        if (d.sufixo) {
            ++linha;
            c = 1;
            const QString dsc = QStringLiteral("Dsc_Fonte") + QString::fromLatin1(d.sufixo);
            it.CdsFontes = new ClientDataSet(this);
            it.CdsFontes->setObjectName(QStringLiteral("CdsFonte") + QString::fromLatin1(d.sufixo));
            it.Fonte = ligado<DBLookupComboBox>(p, nullptr, it.Ds, "ID_Fonte");
            it.Fonte->SetListDataSet(it.CdsFontes);
            it.Fonte->SetKeyField(QStringLiteral("ID_Fonte"));
            it.Fonte->SetListField(dsc);
            it.Fonte->setMinimumWidth(160);
            pListaEscolha(it.Fonte, [&it, dsc] {
                pRetornaDataSetServer(it.CdsFontes, QStringLiteral("SELECT ID_Fonte,Descricao AS %1 FROM Vemo_Fontes ORDER BY %1")
                                                         .arg(dsc));
            });
            poe(it.Fonte, QStringLiteral("Fonte"));
            it.Tamanho = MakeNamed<QComboBox>(p, nullptr);
            it.Tamanho->setEditable(true);
            it.Tamanho->addItems(fTamanhosFonte());
            it.Tamanho->setValidator(new QIntValidator(1, 200, it.Tamanho));
            it.Tamanho->setMaximumWidth(60);
            poe(it.Tamanho, QStringLiteral("Tamanho"));
            // Only what the user types or picks is stored.
            ConnectGuarded(it.Tamanho, &QComboBox::currentTextChanged, this, [this, i](const QString& t) {
                ItemImpressao& item = Itens[i];
                if (!item.Tamanho->hasFocus() || t.toInt() <= 0)
                    return;
                pEdita(item.Cds);
                item.Cds->FieldByName(QStringLiteral("Fonte_Tamanho"))->SetAsInteger(t.toInt());
            });
            it.Cor = MakeButton(p, nullptr, QStringLiteral("Cor"));
            poe(it.Cor);
            ConnectGuarded(it.Cor, &QPushButton::clicked, this, [this, i] {
                const QColor atual = Itens[i].Cor->palette().button().color();
                const QColor nova = QColorDialog::getColor(atual, this);
                if (nova.isValid())
                    pCor(i, nova);
            });
            for (int e = 0; e < 3; ++e) {
                QPushButton* b = MakeButton(p, nullptr, QString::fromLatin1(kLetras[e]));
                b->setToolTip(QString::fromUtf8(kDicas[e]));
                b->setMaximumWidth(28);
                QFont f = b->font();
                f.setItalic(e == 1);
                f.setUnderline(e == 2);
                b->setFont(f);
                it.Estilo[e] = b;
                poe(b);
                ConnectGuarded(b, &QPushButton::clicked, this, [this, i, e] { pEstilo(i, e); });
            }
        }
        if (i == itEndereco || i == itContato) {
            ++linha;
            c = 1;
            const bool contato = i == itContato;
            using P = std::pair<const char*, const char*>;
            static const QList<P> partesContato = {{"Exibe_Fone1", "Fone1"}, {"Exibe_Fone2", "Fone2"},
                                                   {"Exibe_Email", "E-Mail"}, {"Exibe_Site", "Site"}};
            static const QList<P> partesEndereco = {{"Exibe_Bairro", "Bairro"}, {"Exibe_Complemento", "Complemento"},
                                                    {"Exibe_Cidade", "Cidade"}, {"Exibe_UF", "UF"}, {"Exibe_CEP", "CEP"}};
            for (auto [campo, texto] : contato ? partesContato : partesEndereco) {
                auto* k = ligado<DBCheckBox>(p, QByteArray("DBCk").append(campo).constData(), DsVemo_Impressao, campo);
                k->setText(QString::fromLatin1(texto));
                // The contact parts store 1 when shown.
                if (contato)
                    k->SetReversed(true);
                poe(k);
            }
        }
        if (i == itData || i == itNroPag) {
            auto* posicao = ligado<DBIndexComboBox>(p, nullptr, it.Ds, "Posicao");
            posicao->addItems({QStringLiteral("Cabeçalho"), QStringLiteral("Rodapé")});
            poe(posicao, QStringLiteral("Posição"));
            if (i == itData) {
                auto* formato = ligado<DBIndexComboBox>(p, nullptr, it.Ds, "Formato");
                formato->addItems({QStringLiteral("Data e Hora"), QStringLiteral("Somente Data"), QStringLiteral("Somente Hora")});
                poe(formato, QStringLiteral("Formato"));
            } else {
                poe(ligado<DBEdit>(p, nullptr, it.Ds, "Descricao"), QStringLiteral("Texto para Exibição Antes do Número"));
            }
        }
        ConnectGuarded(it.Exibe, &QCheckBox::toggled, this, [this, i] { pHabilita(i); });
    }

    auto* visualizacao = new QGroupBox(QStringLiteral("Visualização da Página"), this);
    auto* vv = new QVBoxLayout(visualizacao);
    for (const QString& t : {QStringLiteral("LOGO"), QStringLiteral("Título do Relatório"),
                             QStringLiteral("Rua Exemplo, 100 - Centro - Cidade/UF - Tel.: (00)0000-0000")}) {
        vv->addWidget(new QLabel(t, visualizacao));
    }
    vv->addStretch(1);
    vv->addWidget(new QLabel(QStringLiteral("Página 1"), visualizacao));

    const PainelCadastro painelBotoes = fPainelCadastro(this);
    for (QWidget* w : std::initializer_list<QWidget*>{painelBotoes.LbUsu_Cad, painelBotoes.EdUsu_Cad,
                                                      painelBotoes.LbDta_Cad, painelBotoes.EdDta_Cad})
        w->hide();
    BtnOk = painelBotoes.BtnOk;
    BtnCancelar = painelBotoes.BtnCancelar;
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    colunas->addStretch(1);
    auto* meio = new QHBoxLayout;
    meio->addLayout(colunas, 3);
    meio->addWidget(visualizacao, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LbDsc_Impressao);
    layout->addLayout(meio, 1);
    layout->addWidget(painelBotoes.Panel);
    resize(980, kMaxFormHeight);
}

ClientDataSet* TFrmVemo_CfgImpressao::Layout() const
{
    return DsVemo_Impressao->DataSet();
}

void TFrmVemo_CfgImpressao::FormShow()
{
    CursorEspera espera;
    for (const Painel& p : Paineis)
        p.Titulo->setChecked(false);
    ClientDataSet* layout = Layout();
    const int id = layout->FieldByName(QStringLiteral("ID_Impressao"))->AsInteger();
    for (int i = 0; i < kItens; ++i) {
        ItemImpressao& it = Itens[i];
        it.Cds->Close();
        if (it.Cds->params().isEmpty())
            it.Cds->FetchParams();
        it.Cds->params()[0].value = id;
        it.Cds->params()[1].value = layout->FieldByName(QString::fromLatin1(vemo::kItens[i].coluna))->AsInteger();
        it.Cds->Open();
        if (it.Fonte) {
            const int fonte = it.Cds->FieldByName(QStringLiteral("ID_Fonte"))->AsInteger();
            pRetornaDataSetServer(it.CdsFontes, QStringLiteral("SELECT ID_Fonte,Descricao AS Dsc_Fonte%1 FROM Vemo_Fontes"
                                                               " WHERE ID_Fonte = %2")
                                                    .arg(QString::fromLatin1(vemo::kItens[i].sufixo))
                                                    .arg(fonte > 0 ? fonte : -1));
            const Field* tamanho = it.Cds->FieldByName(QStringLiteral("Fonte_Tamanho"));
            it.Tamanho->setEditText(tamanho->IsNull() ? QString() : tamanho->AsString());
            pMostraEstilos(i);
            pMostraCor(i);
        }
        pHabilita(i);
    }
    const bool cabecalho = DBCkbExibe_Cabecalho->isChecked();
    for (QWidget* w : m_dependentesCabecalho)
        pHabDBEdit(static_cast<DBEdit*>(w), cabecalho);
}

void TFrmVemo_CfgImpressao::pHabilita(int iItem)
{
    const ItemImpressao& it = Itens[iItem];
    const bool ligado = it.Exibe->isChecked();
    for (QWidget* w : it.Dependentes) {
        if (auto* e = qobject_cast<DBEdit*>(w))
            pHabDBEdit(e, ligado);
        else
            w->setEnabled(ligado);
    }
}

void TFrmVemo_CfgImpressao::pMostraEstilos(int iItem)
{
    const ItemImpressao& it = Itens[iItem];
    for (int e = 0; e < 3; ++e) {
        QFont f = it.Estilo[e]->font();
        f.setBold(it.Cds->FieldByName(QString::fromLatin1(kEstilos[e]))->AsInteger() == 0);
        it.Estilo[e]->setFont(f);
    }
}

void TFrmVemo_CfgImpressao::pMostraCor(int iItem)
{
    const ItemImpressao& it = Itens[iItem];
    const QString hex = it.Cds->FieldByName(QStringLiteral("Fonte_Cor"))->AsString();
    QColor cor = Qt::black;
    if (hex.size() == 6)
        cor = QColor(QStringLiteral("#") + hex);
    it.Cor->setStyleSheet(QStringLiteral("background-color: %1; color: %2").arg(cor.name(), cor.lightness() < 128 ? "white" : "black"));
    QPalette pal = it.Cor->palette();
    pal.setColor(QPalette::Button, cor);
    it.Cor->setPalette(pal);
}

void TFrmVemo_CfgImpressao::pEstilo(int iItem, int iEstilo)
{
    ItemImpressao& it = Itens[iItem];
    pEdita(it.Cds);
    Field* f = it.Cds->FieldByName(QString::fromLatin1(kEstilos[iEstilo]));
    f->SetAsInteger(f->AsInteger() == 0 ? 1 : 0);
    pMostraEstilos(iItem);
}

void TFrmVemo_CfgImpressao::pCor(int iItem, const QColor& Cor)
{
    ItemImpressao& it = Itens[iItem];
    pEdita(it.Cds);
    it.Cds->FieldByName(QStringLiteral("Fonte_Cor"))->SetAsString(TColorToHex(QColorToTColor(Cor)));
    pMostraCor(iItem);
}

void TFrmVemo_CfgImpressao::BtnOkClick()
{
    // The layout and its items are saved together: all or nothing.
    QList<ClientDataSet*> conjuntos;
    for (ItemImpressao& it : Itens) {
        if (it.Cds->IsEditing())
            it.Cds->Post();
        if (it.Cds->ChangeCount() > 0)
            conjuntos << it.Cds;
    }
    ClientDataSet* layout = Layout();
    if (layout->IsEditing())
        layout->Post();
    if (layout->ChangeCount() > 0)
        conjuntos << layout;
    if (!conjuntos.isEmpty())
        pAplicaJuntos(conjuntos);
    done(mrOk);
}

bool TFrmVemo_CfgImpressao::FormCloseQuery()
{
    QList<ClientDataSet*> conjuntos{Layout()};
    for (const ItemImpressao& it : Itens)
        conjuntos << it.Cds;
    for (ClientDataSet* c : conjuntos) {
        if (c->Active() && (c->IsEditing() || c->ChangeCount() > 0))
            return fVerificaAlteracoes(c, false);
    }
    return true;
}

void TFrmVemo_CfgImpressao::FormClose()
{
    ClientDataSet* layout = Layout();
    if (layout->IsEditing())
        layout->Cancel();
    layout->CancelUpdates();
    for (ItemImpressao& it : Itens) {
        if (!it.Cds->Active())
            continue;
        if (it.Cds->IsEditing())
            it.Cds->Cancel();
        it.Cds->CancelUpdates();
        it.Cds->Close();
    }
}

} // namespace vemo

#include "moc_UVemo_CfgImpressao.cpp"
