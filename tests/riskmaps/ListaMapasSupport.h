#pragma once
// The client record's risk-map list as a user works it: the establishment's
// maps shown, a map form opened from the list's buttons, and a first map
// saved by "Elaborar PPRA", which opens the PPRA's elaboration.

#include "../clients/PercursoClienteSupport.h"
#include "../config/PercursoTestSupport.h"

#include "clients/UCliListas.h"
#include "riskmaps/UCadCli_MRNovo.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "riskmaps/UCadCli_MapRiscos.h"

#include "platform/ui/DBLookupComboBox.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QPushButton>

#include <functional>

namespace vemo::test {

// The risk-map list of the establishment (0: the client company).
inline void fEntraMapas(clients::TListasCliente& l, int local)
{
    fEntraPagina(l.Mapas.Pagina);
    l.PgcListas->setCurrentWidget(l.Mapas.Pagina);
    const int i = l.DBLkpCmbLocalLev->findData(local);
    ASSERT_GE(i, 0);
    l.DBLkpCmbLocalLev->setCurrentIndex(i);
    Q_EMIT l.DBLkpCmbLocalLev->activated(i);
    Guard([&] { l.pEscolheLocal(); });
}

// The map form opened by a list button (include or edit), fn while it
// shows; a form left open is cancelled.
inline void fNoMapa(vemo::testing::MessageLog& log, QPushButton* botao,
                    const std::function<void(TFrmCadCli_MapRiscos&)>& fn)
{
    bool visto = false;
    ModalScope modal([&](QDialog* d) {
        // A site with maps asks how the new one starts: empty.
        if (auto* n = dynamic_cast<TFrmCadCli_MRNovo*>(d)) {
            n->GrpTipoCadastro->button(1)->click();
            n->BtnOk->click();
            return n->result();
        }
        auto* f = dynamic_cast<TFrmCadCli_MapRiscos*>(d);
        if (!f)
            return int(mrCancel);
        visto = true;
        fn(*f);
        if (f->isVisible()) {
            log.answer(mbYes);
            f->BtnCancelar->click();
        }
        return f->result();
    });
    botao->click();
    EXPECT_TRUE(visto) << log.texts().join(u'|').toStdString();
}

// The establishment's first map included from its list and saved by
// "Elaborar PPRA" (the provider company and the PPRA's start date filled,
// both questions answered yes), which must open the PPRA's elaboration
// and leave the map in it; antes runs on the new map first, depois on the
// map then, and the map is confirmed. Its pictures go to sPasta as
// "04-mapa-novo" and "05-editor-ppra". Whether the map was shown.
inline bool fElaboraPPRANovoMapa(vemo::testing::MessageLog& log, clients::TListasCliente& l, int local,
                                 const char* sPasta, const std::function<void(TFrmCadCli_MapRiscos&)>& antes = {},
                                 const std::function<void(TFrmCadCli_MapRiscos&)>& depois = {})
{
    bool visto = false;
    fEntraMapas(l, local);
    fNoMapa(log, l.Mapas.BtnIncluir, [&](TFrmCadCli_MapRiscos& m) {
        visto = true;
        if (antes)
            antes(m);
        fEscolheComecando(m.DBLkpCmbEmpresa, QStringLiteral("Empresa Prestadora"));
        digitaData(m.DtpDta_IniPPRA, QDate::currentDate().addDays(-5));
        QStringList editores;
        ModalScope editor([&](QDialog* e) {
            auto* p = dynamic_cast<TFrmCadCli_MRPPRA*>(e);
            if (!p)
                return int(mrCancel);
            editores << p->windowTitle();
            captura(p, sPasta, "05-editor-ppra");
            p->done(mrOk);
            return p->result();
        });
        captura(&m, sPasta, "04-mapa-novo");
        log.clear();
        log.answer(mbYes);
        log.answer(mbYes);
        EXPECT_TRUE(m.BtnElaborarPPRA->isEnabled());
        m.BtnElaborarPPRA->click();
        EXPECT_EQ(log.texts(),
                  (QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"),
                               QStringLiteral("Deseja realmente iniciar o processo de elaboração do Programa de "
                                              "Prevenção de Riscos Ambientais - PPRA?")}));
        EXPECT_EQ(editores, QStringList{QStringLiteral("Vemo® q5 - Elaboração do Programa de Prevenção de Riscos "
                                                       "Ambientais - PPRA")});
        EXPECT_TRUE(m.BtnFinalizarPPRA->isEnabled());
        if (depois)
            depois(m);
        log.clear();
        m.BtnOk->click();
        EXPECT_FALSE(m.isVisible()) << log.texts().join(u'|').toStdString();
    });
    return visto;
}

} // namespace vemo::test
