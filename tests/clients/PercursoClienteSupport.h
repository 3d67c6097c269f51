#pragma once
// The steps the walk-throughs take with a client from the main window: the
// new client included by its CNPJ, a dialog confirmed, a page of the client
// record entered, and a work environment with a position included from the
// record's lists.

#include "../config/CadastrosTestSupport.h"
#include "../config/PercursoTestSupport.h"

#include "clients/UCadCli_Cargos.h"
#include "clients/UCadCli_Lotacoes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVariantMap>

#include <functional>

namespace vemo::test {

// A dialog's OK clicked: the dialog closes, else the messages it showed are
// the failure's.
inline void fConfirmaJanela(vemo::testing::MessageLog& log, QDialog* f, QPushButton* ok)
{
    const qsizetype antes = log.texts().size();
    ok->click();
    EXPECT_FALSE(f->isVisible()) << f->objectName().toStdString() << ": "
                                 << log.texts().mid(antes).join(u'|').toStdString();
}

// A page of the client record shown, every tab that holds it entered.
inline void fEntraPagina(QWidget* pagina)
{
    for (QWidget* w = pagina; w; w = w->parentWidget()) {
        QWidget* pilha = w->parentWidget();
        auto* t = pilha ? qobject_cast<QTabWidget*>(pilha->parentWidget()) : nullptr;
        if (t && t->indexOf(w) >= 0)
            t->setCurrentWidget(w);
    }
}

// An item of a list chosen as the user does, by the start of its text: the
// list drops down (it loads what it offers) and the item is activated.
inline void fEscolheComecando(QComboBox* c, const QString& texto)
{
    c->showPopup();
    c->hidePopup();
    const int i = c->findText(texto, Qt::MatchStartsWith);
    ASSERT_GE(i, 0) << texto.toStdString();
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

// A company's record given its values, field by field (a saved one put in
// edit first).
inline void fPreencheCampos(ClientDataSet* p, const QVariantMap& valores)
{
    if (!p->IsEditing())
        p->Edit();
    for (auto it = valores.begin(); it != valores.end(); ++it)
        p->FieldByName(it.key())->SetValue(it.value());
}

// The answer to the main window's "Incluir" of a client: the person
// pre-check with the CNPJ, then the new record given the values, the CNAE
// code typed, its picture saved in sPasta and confirmed (visto set).
inline std::function<int(QDialog*)> fNovoClienteResposta(vemo::testing::MessageLog& log, const QString& sCNPJ,
                                                        const QVariantMap& valores, const QString& sCNAE,
                                                        const char* sPasta, bool& visto)
{
    return [&log, sCNPJ, valores, sCNAE, sPasta, &visto](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadClientes*>(d);
        if (!f)
            return fPreCadastro(sCNPJ, 1)(d);
        visto = true;
        EXPECT_EQ(f->Modo(), 0);
        fPreencheCampos(f->Cadastro(), valores);
        f->EdCod_CNAE->SetText(sCNAE);
        f->pSaiCNAE();
        captura(f, sPasta, "01-cliente-novo");
        fConfirmaJanela(log, f, f->BtnOk);
        return f->result();
    };
}

// A work environment of the company's head office with its code, and a
// position with its code, included from a company record's lists (a
// client's or a partner's client's).
inline void fAmbienteECargoNasListas(vemo::testing::MessageLog& log, clients::ListaCliente& ambientes,
                                     clients::ListaCliente& cargos, const QString& sAmbiente, const QString& sCodAmb, const QString& sCargo,
                                     const QString& sCodCargo)
{
    bool ambiente = false, cargo = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadCli_Lotacoes*>(d);
            if (!f)
                return int(mrCancel);
            ambiente = true;
            EXPECT_EQ(f->TipoLotacao(), 2) << "a work environment";
            f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(sAmbiente);
            f->Cadastro()->FieldByName(QStringLiteral("codAmb"))->SetAsString(sCodAmb);
            f->Cadastro()->FieldByName(QStringLiteral("ID_Estabelecimento"))->SetAsInteger(0);
            fConfirmaJanela(log, f, f->BtnOk);
            return f->result();
        });
        fEntraPagina(ambientes.Pagina);
        ambientes.BtnIncluir->click();
    }
    {
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadCli_Cargos*>(d);
            if (!f)
                return int(mrCancel);
            cargo = true;
            f->Cadastro()->FieldByName(QStringLiteral("Descricao"))->SetAsString(sCargo);
            f->Cadastro()->FieldByName(QStringLiteral("Cod_Cargo"))->SetAsString(sCodCargo);
            fConfirmaJanela(log, f, f->BtnOk);
            return f->result();
        });
        fEntraPagina(cargos.Pagina);
        cargos.BtnIncluir->click();
    }
    EXPECT_TRUE(ambiente && cargo) << log.texts().join(u'|').toStdString();
}

// The new client included from the main window's "Clientes - Empresas" by
// its CNPJ (fNovoClienteResposta); its id (0 when it was not stored).
inline int fRegistraNovoCliente(vemo::testing::MessageLog& log, TFrmPrincipal& frm, const QString& sCNPJ,
                                const QVariantMap& valores, const QString& sCNAE, const char* sPasta)
{
    fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Clientes - Empresas"));
    bool visto = false;
    {
        ModalScope modal(fNovoClienteResposta(log, sCNPJ, valores, sCNAE, sPasta, visto));
        Guard([&] { frm.BtnIncluirClick(frm.BtnIncluir); });
    }
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
    return valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(sCNPJ)).toInt();
}

// The client's record opened from the main window's list ("Editar"), fn
// run on it and its lists, then confirmed if fn left it open. Whether it was
// shown.
inline bool fNaFichaDoCliente(vemo::testing::MessageLog& log, TFrmPrincipal& frm, const QString& sNome,
                              const std::function<void(TFrmCadClientes&, clients::TListasCliente&)>& fn)
{
    fEscolheEntrada(frm, frm.LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm.EdTextoPesquisa->setText(sNome);
    Guard([&] { frm.BtnPesquisaClick(); });
    EXPECT_EQ(DM1->CdsClientes->RecordCount(), 1) << sNome.toStdString();
    bool visto = false;
    ModalScope modal([&](QDialog* d) {
        auto* c = dynamic_cast<TFrmCadClientes*>(d);
        if (!c)
            return int(mrCancel);
        auto* l = c->findChild<clients::TListasCliente*>();
        EXPECT_NE(l, nullptr);
        if (!l)
            return int(mrCancel);
        visto = true;
        fn(*c, *l);
        if (c->isVisible())
            fConfirmaJanela(log, c, c->BtnOk);
        return c->result();
    });
    Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    return visto;
}

} // namespace vemo::test
